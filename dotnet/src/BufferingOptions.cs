using System;

namespace Korveth.Zds4
{
    /// <summary>The settings of a buffering cycle. The defaults are the console procedure's.</summary>
    public sealed class BufferingOptions
    {
        /// <summary>Points to store (default 10 000), within the limits of ZDS4_BufferStoreNum.</summary>
        public uint Points { get; set; } = BufferingProcedure.DefaultPoints;
        /// <summary>The buffering rate: one stored point every 2^rate samples.</summary>
        public uint Rate { get; set; } = BufferingProcedure.DefaultRate;
        /// <summary>The sampling cycle code to set first, or null to leave it as it is.</summary>
        public uint? SamplingCycle { get; set; }
        /// <summary>The output whose buffer is polled and uploaded, 0 (OUT1) or 1 (OUT2).</summary>
        public uint Output { get; set; }
        /// <summary>The form of the upload.</summary>
        public BufferForm Form { get; set; } = BufferForm.Rapid;
        /// <summary>Time between two reads of the buffer state (default one second).</summary>
        public TimeSpan PollInterval { get; set; } = TimeSpan.FromMilliseconds(BufferingProcedure.PollMilliseconds);
        /// <summary>How long to wait for the points at most, or null to wait until they are stored.</summary>
        public TimeSpan? Timeout { get; set; }

        internal void Validate()
        {
            // Points and output are the library's to check: its refusal names their limits.
            if (PollInterval < TimeSpan.Zero)
                throw new ArgumentOutOfRangeException(nameof(PollInterval), PollInterval, "no negative interval");
            // Refused before the cycle runs, not after it when the points are uploaded.
            if (!Enum.IsDefined(typeof(BufferForm), Form))
                throw new ArgumentOutOfRangeException(nameof(Form), Form, "the form is Normal, Binary or Rapid");
        }
    }
}
