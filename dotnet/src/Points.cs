using System;
using System.Text;

namespace Korveth.Zds4
{
    /// <summary>The three forms in which buffered points are uploaded.</summary>
    public enum BufferForm
    {
        /// <summary>11 characters a point, the measurement text.</summary>
        Normal,
        /// <summary>Differences from the point before, sent in as few characters as they need.</summary>
        Rapid,
        /// <summary>4 bytes a point, signed millionths, most significant byte first.</summary>
        Binary,
    }

    internal sealed class BufferRow
    {
        internal BufferRow(string mnemonic, uint lowest, uint highest, int width)
        {
            Mnemonic = mnemonic;
            LowestPoint = lowest;
            HighestPoint = highest;
            Width = width;
        }

        internal string Mnemonic { get; }
        internal uint LowestPoint { get; }
        internal uint HighestPoint { get; }
        internal int Width { get; }
    }

    internal sealed class LimitRow
    {
        internal LimitRow(string read, string write, uint lowest, uint highest)
        {
            ReadMnemonic = read;
            WriteMnemonic = write;
            LowestPoint = lowest;
            HighestPoint = highest;
        }

        internal string ReadMnemonic { get; }
        internal string WriteMnemonic { get; }
        internal uint LowestPoint { get; }
        internal uint HighestPoint { get; }
    }

    /// <summary>Measurement texts and binary points as numbers, the same numbers in every form.</summary>
    public static class Text
    {
        internal static string Ascii(byte[] bytes, int start, int length)
        {
            int end = start;
            while (end < start + length && bytes[end] != 0)
                ++end;
            return Encoding.ASCII.GetString(bytes, start, end - start);
        }

        /// <summary>A measurement text (sign, three or four digits, '.', six digits) as a number;
        /// NaN for any other text, such as an alarm.</summary>
        public static double MeasurementValue(byte[] bytes, int start, int length)
        {
            // The exact millionths divided once give the very number a decimal reading of the text gives.
            if (length < 11 || (bytes[start] != '+' && bytes[start] != '-'))
                return double.NaN;
            int point = start + length - 7;
            if (bytes[point] != '.')
                return double.NaN;
            long millionths = 0;
            for (int i = start + 1; i < start + length; ++i)
            {
                if (i == point)
                    continue;
                int digit = bytes[i] - '0';
                if (digit < 0 || digit > 9)
                    return double.NaN;
                millionths = millionths * 10 + digit;
            }
            double value = millionths / 1000000.0;
            return bytes[start] == '-' ? -value : value;
        }

        /// <summary>Four bytes of a binary point, most significant first, in millionths.</summary>
        public static double BinaryValue(byte[] bytes, int start)
        {
            int millionths = (bytes[start] << 24) | (bytes[start + 1] << 16) | (bytes[start + 2] << 8) | bytes[start + 3];
            return millionths / 1000000.0;
        }

        /// <summary>A number as an 11-character measurement text, -999.999999 to +999.999999.</summary>
        public static byte[] MeasurementText(double value)
        {
            if (double.IsNaN(value) || double.IsInfinity(value) || Math.Abs(Math.Round(value, 6)) > 999.999999)
                throw new ArgumentOutOfRangeException(nameof(value), value,
                    "a measurement text holds -999.999999 to +999.999999");
            long millionths = (long)Math.Round(Math.Abs(value) * 1000000.0, MidpointRounding.AwayFromZero);
            string text = (value < 0 && millionths != 0 ? "-" : "+")
                + (millionths / 1000000).ToString("000", System.Globalization.CultureInfo.InvariantCulture) + "."
                + (millionths % 1000000).ToString("000000", System.Globalization.CultureInfo.InvariantCulture);
            return Encoding.ASCII.GetBytes(text);
        }
    }
}
