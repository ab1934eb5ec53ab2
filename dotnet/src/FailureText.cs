using System.Globalization;

namespace Korveth.Zds4
{
    /// <summary>The one line that tells a person what a failed call means.</summary>
    public static class FailureText
    {
        /// <summary>The line for a function, its result code, the controller code of the last-error pair and
        /// an optional detail.</summary>
        public static string Line(string function, uint result, int controllerCode, string detail = null)
        {
            string line = function + ": ";
            if (result == Results.ControllerError && controllerCode == 0)
                line += "controller error 00, or driver status: I/O error";
            else if (result == Results.ControllerError)
                line += "controller error " + (controllerCode < 0 ? "??" : controllerCode.ToString("X2", CultureInfo.InvariantCulture))
                    + ": " + ControllerMeaning(controllerCode);
            else
                line += ResultMeaning(result);
            if (!string.IsNullOrEmpty(detail))
                line += ": " + detail;
            return line + " (result " + result.ToString(CultureInfo.InvariantCulture) + ")";
        }

        /// <summary>What a result code means; a code that is no result of the library's own is a driver status.</summary>
        public static string ResultMeaning(uint result)
        {
            string text;
            if (Tables.ResultTexts.TryGetValue(result, out text))
                return text;
            if (Tables.DriverStatusTexts.TryGetValue(result, out text))
                return "driver status: " + text;
            return "driver status";
        }

        /// <summary>What a controller error code means.</summary>
        public static string ControllerMeaning(int code)
        {
            if (code < 0)
                return "code not hexadecimal";
            string text;
            return Tables.ControllerErrorTexts.TryGetValue((uint)code, out text) ? text : "unknown code";
        }
    }
}
