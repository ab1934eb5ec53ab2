namespace Korveth.Zds4
{
    /// <summary>The I/O selector of the setting functions.</summary>
    public static class Io
    {
        /// <summary>Read the setting into the caller's variable.</summary>
        public const uint Read = 0;
        /// <summary>Send the caller's variable to the controller.</summary>
        public const uint Write = 1;
    }
}
