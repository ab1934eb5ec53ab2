using System.Globalization;
using System.Text;

namespace Korveth.Zds4
{
    internal sealed class FailureTemplate
    {
        internal FailureTemplate(string name, string sentence, System.Collections.Generic.Dictionary<long, string> meanings,
            string unknownMeaning)
        {
            Name = name;
            Sentence = sentence;
            Meanings = meanings;
            UnknownMeaning = unknownMeaning;
        }

        internal string Name { get; }
        internal string Sentence { get; }
        internal System.Collections.Generic.Dictionary<long, string> Meanings { get; }
        internal string UnknownMeaning { get; }
    }

    /// <summary>The one line that tells a person what a failed call means, the same sentence the zds4 tool and
    /// the Python package give.</summary>
    public static class FailureText
    {
        /// <summary>The line for a function, its result code, the controller code of the last-error pair and
        /// an optional detail.</summary>
        public static string Line(string function, uint result, int controllerCode, string detail = null)
        {
            FailureTemplate t = FailureTemplates.Templates[(int)Case(result, controllerCode)];
            string sentence = t.Sentence;
            var line = new StringBuilder(sentence.Length + 64);
            for (int at = 0; at < sentence.Length;)
            {
                if (sentence[at] != '{')
                {
                    line.Append(sentence[at++]);
                    continue;
                }
                int close = sentence.IndexOf('}', at);
                string field = sentence.Substring(at + 1, close - at - 1);
                at = close + 1;
                if (field == "function")
                    line.Append(function);
                else if (field == "meaning")
                {
                    string text;
                    long key = t.Meanings == FailureTemplates.ControllerTexts ? controllerCode : (long)result;
                    line.Append(t.Meanings != null && t.Meanings.TryGetValue(key, out text) ? text : t.UnknownMeaning);
                }
                else if (field == "detail")
                {
                    if (!string.IsNullOrEmpty(detail))
                        line.Append(": ").Append(detail);
                }
                else if (field == "result")
                    line.Append(result.ToString(CultureInfo.InvariantCulture));
                else if (field == "controller:02X")
                    line.Append(controllerCode.ToString("X2", CultureInfo.InvariantCulture));
            }
            return line.ToString();
        }

        // Which template a result and controller code take, in the order the cases are tested.
        private enum FailureCase { PortFailed, UnreadableControllerCode, ControllerError, LibraryResult, DriverStatus, UnknownStatus }

        private static FailureCase Case(uint result, int controllerCode)
        {
            if (result == Results.ControllerError)
                return controllerCode == 0 ? FailureCase.PortFailed
                    : controllerCode < 0 ? FailureCase.UnreadableControllerCode : FailureCase.ControllerError;
            if (FailureTemplates.ResultTexts.ContainsKey(result))
                return FailureCase.LibraryResult;
            return FailureTemplates.DriverStatusTexts.ContainsKey(result) ? FailureCase.DriverStatus : FailureCase.UnknownStatus;
        }
    }
}
