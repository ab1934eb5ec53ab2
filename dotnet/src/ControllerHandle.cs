using System;
using System.Runtime.InteropServices;

namespace Korveth.Zds4
{
    /// <summary>The library's handle of one open controller. The runtime keeps it alive during every call
    /// that takes it, so a Dispose on another thread waits for the call instead of pulling the handle from
    /// under it; a handle that nobody disposed is closed by the finalizer.</summary>
    public sealed class ControllerHandle : SafeHandle
    {
        public ControllerHandle() : base(IntPtr.Zero, true) { }

        public override bool IsInvalid => handle == IntPtr.Zero;

        /// <summary>Result of the library's close, once the handle is released (0 until then).</summary>
        public uint CloseResult { get; private set; }

        protected override bool ReleaseHandle()
        {
            CloseResult = Native.ZDS4_Close(handle);
            return CloseResult == 0;
        }
    }
}
