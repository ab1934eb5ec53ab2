using System;
using System.Runtime.InteropServices;
using System.Threading;

namespace Korveth.Zds4
{
    /// <summary>The library's handle of one open controller. The runtime keeps it alive during every call
    /// that takes it; a handle that nobody closed is closed by the finalizer.</summary>
    /// <remarks>Close does not wait for the runtime's release, which is deferred while any call holds the
    /// handle and, with callers that overlap, never comes: it closes the library's handle at once, and the
    /// calls in flight end as the library's close makes them end (invalid handle).</remarks>
    public sealed class ControllerHandle : SafeHandle
    {
        private int _closed;

        public ControllerHandle() : base(IntPtr.Zero, true) { }

        public override bool IsInvalid => handle == IntPtr.Zero;

        /// <summary>Whether the handle was closed (or released); a call begun after that is refused.</summary>
        public bool IsClosing => Volatile.Read(ref _closed) != 0 || IsClosed;

        /// <summary>Result of the library's close, once the handle is closed (0 until then).</summary>
        public uint CloseResult { get; private set; }

        /// <summary>Closes the library's handle now, whatever calls hold it; true the first time only.</summary>
        internal bool CloseNow()
        {
            if (Interlocked.Exchange(ref _closed, 1) != 0)
                return false;
            if (!IsInvalid)
                CloseResult = Native.ZDS4_Close(handle);
            SetHandleAsInvalid(); // the runtime's release must not close it again
            return true;
        }

        protected override bool ReleaseHandle()
        {
            if (Interlocked.Exchange(ref _closed, 1) != 0)
                return true;
            CloseResult = Native.ZDS4_Close(handle);
            return CloseResult == 0;
        }
    }
}
