using System;
using System.Globalization;
using System.Runtime.InteropServices;
using System.Threading;
using System.Threading.Tasks;

namespace Korveth.Zds4
{
    /// <summary>The measured values of both outputs, read in one exchange; NaN for an output whose text is no number.</summary>
    public struct MeasuredValues
    {
        public MeasuredValues(double out1, double out2)
        {
            Out1 = out1;
            Out2 = out2;
        }

        public double Out1 { get; }
        public double Out2 { get; }
    }

    /// <summary>One open controller, in the manner of System.IO.Ports.SerialPort: open it, call its methods,
    /// dispose it. Every one of the library's 110 setting, state and action functions is a method named after
    /// it: <c>HeadSetupMode(0)</c> reads, <c>HeadSetupMode(0, 1)</c> writes. A call that fails throws a
    /// <see cref="Zds4Exception"/>; a call on a disposed controller throws ObjectDisposedException.</summary>
    public sealed partial class Controller : IDisposable
    {
        private readonly ControllerHandle _handle;

        private Controller(ControllerHandle handle, string serialNumber)
        {
            _handle = handle;
            SerialNumber = serialNumber;
        }

        /// <summary>Opens the controller at a position of the device list (0 first).</summary>
        public static Controller Open(uint index)
        {
            ControllerHandle handle;
            uint result = Native.ZDS4_OpenByIndex(index, out handle);
            if (result != 0)
            {
                // A failed set-up leaves the device open: closing it is ours to do.
                handle.Dispose();
                throw Failure("ZDS4_OpenByIndex", result, NoDeviceDetail(result, "at index " + index));
            }
            string serial = null;
            var devices = Zds4.Devices();
            if (index < devices.Count)
                serial = devices[(int)index].SerialNumber;
            return new Controller(handle, serial);
        }

        /// <summary>Opens the controller with a serial number, as <see cref="Zds4.Devices"/> lists it.</summary>
        public static Controller Open(string serialNumber)
        {
            if (serialNumber == null)
                throw new ArgumentNullException(nameof(serialNumber));
            ControllerHandle handle;
            uint result = Native.ZDS4_Open(out handle, serialNumber);
            if (result != 0)
            {
                handle.Dispose();
                throw Failure("ZDS4_Open", result, NoDeviceDetail(result, "with serial number " + serialNumber));
            }
            return new Controller(handle, serialNumber);
        }

        /// <summary>The serial number it was opened with, or that the device list gives its position.</summary>
        public string SerialNumber { get; }

        /// <summary>Whether requests carry a BCC and replies' BCCs are verified (off by default, as the library's
        /// callers usually have it).</summary>
        public bool Bcc { get; set; }

        /// <summary>Whether the controller has been closed.</summary>
        public bool IsDisposed => _handle.IsClosing;

        /// <summary>The library's handle, for the raw functions of <see cref="Native"/>.</summary>
        public ControllerHandle SafeHandle
        {
            get
            {
                if (_handle.IsClosing)
                    throw new ObjectDisposedException(nameof(Controller), "the controller is closed");
                return _handle;
            }
        }

        /// <summary>Closes the link at once, throwing when the library's close failed; closing twice does
        /// nothing. A call begun after it throws ObjectDisposedException; a call in flight ends as the
        /// library's close makes it end.</summary>
        public void Close()
        {
            if (_handle.CloseNow() && _handle.CloseResult != 0)
                throw Failure("ZDS4_Close", _handle.CloseResult, null);
        }

        /// <summary>Closes the link as <see cref="Close"/> does; never throws, and a second call does nothing.</summary>
        public void Dispose()
        {
            _handle.CloseNow();
            _handle.Dispose();
        }

        /// <summary>Sets the link up again (ZDS4_Init): purges both queues.</summary>
        public void Init() => Check("ZDS4_Init", Native.ZDS4_Init(SafeHandle));

        /// <summary>The driver's event status of the device (ZDS4_GetStatus).</summary>
        public uint Status()
        {
            uint status = 0;
            Check("ZDS4_GetStatus", Native.ZDS4_GetStatus(SafeHandle, ref status));
            return status;
        }

        /// <summary>The measured values of OUT1 and OUT2 in one exchange.</summary>
        public MeasuredValues Measure()
        {
            byte[] record = System.Text.Encoding.ASCII.GetBytes(Get2OutMeasureValue());
            return new MeasuredValues(Text.MeasurementValue(record, 0, Math.Min(11, record.Length)),
                record.Length >= 22 ? Text.MeasurementValue(record, 11, 11) : double.NaN);
        }

        /// <summary>Points <paramref name="from"/> to <paramref name="to"/> of an output's buffer, uploaded in
        /// <paramref name="form"/>, as numbers (NaN for a point whose text is no number). With
        /// <paramref name="differences"/> a rapid upload gives each point's change from the one before.</summary>
        public double[] ReadBuffer(uint from, uint to, BufferForm form = BufferForm.Rapid, uint output = 0,
            bool differences = false)
        {
            if (!Enum.IsDefined(typeof(BufferForm), form))
                throw new ArgumentOutOfRangeException(nameof(form), form, "the form is Normal, Binary or Rapid");
            BufferRow row = form == BufferForm.Normal ? Tables.NormalRow
                : form == BufferForm.Rapid ? Tables.RapidRow : Tables.BinaryRow;
            // Checked before anything is allocated: a wild range must not become a wild allocation.
            CheckRange(from, to, row.LowestPoint, row.HighestPoint);
            int count = (int)(to - from + 1);
            var data = new byte[row.Width * count];
            var pinned = GCHandle.Alloc(data, GCHandleType.Pinned);
            try
            {
                var request = new BufferDataRequest { TopPoint = from, EndPoint = to, Data = pinned.AddrOfPinnedObject() };
                if (form == BufferForm.Normal)
                    Check("ZDS4_GetBufferDataNormal", Native.ZDS4_GetBufferDataNormal(SafeHandle, output, ref request, Bcc));
                else if (form == BufferForm.Binary)
                    Check("ZDS4_GetBufferBinaryData", Native.ZDS4_GetBufferBinaryData(SafeHandle, output, ref request, Bcc));
                else
                {
                    int selection = differences ? 1 : 0;
                    Check("ZDS4_GetBufferDataRapid", Native.ZDS4_GetBufferDataRapid(SafeHandle, output, ref request, ref selection, Bcc));
                }
            }
            finally
            {
                pinned.Free();
            }
            var points = new double[count];
            for (int i = 0; i < count; ++i)
                points[i] = form == BufferForm.Binary ? Text.BinaryValue(data, 4 * i)
                    : Text.MeasurementValue(data, row.Width * i, row.Width);
            return points;
        }

        /// <summary>Points of limit-data set 0 to 3 (upper limit 1, upper limit 2, lower limit 1, lower limit 2).</summary>
        public double[] ReadLimitData(int set, uint from, uint to)
        {
            LimitRow row = LimitRowOf(set);
            CheckRange(from, to, row.LowestPoint, row.HighestPoint);
            int count = (int)(to - from + 1);
            var data = new byte[Tables.LimitTextLength * count];
            TransferLimitData(set, Io.Read, from, to, data);
            var points = new double[count];
            for (int i = 0; i < count; ++i)
                points[i] = Text.MeasurementValue(data, Tables.LimitTextLength * i, Tables.LimitTextLength);
            return points;
        }

        /// <summary>Writes <paramref name="values"/> into limit-data set 0 to 3 from point <paramref name="from"/> on.</summary>
        public void WriteLimitData(int set, uint from, double[] values)
        {
            if (values == null)
                throw new ArgumentNullException(nameof(values));
            LimitRow row = LimitRowOf(set);
            if (values.Length == 0)
                throw new ArgumentException("no values to write", nameof(values));
            uint to = from + (uint)values.Length - 1;
            CheckRange(from, to, row.LowestPoint, row.HighestPoint);
            var data = new byte[Tables.LimitTextLength * values.Length];
            for (int i = 0; i < values.Length; ++i)
                Array.Copy(Text.MeasurementText(values[i]), 0, data, Tables.LimitTextLength * i, Tables.LimitTextLength);
            TransferLimitData(set, Io.Write, from, to, data);
        }

        /// <summary>A whole buffering cycle, as the console's procedure runs it (see <see cref="BufferingOptions"/>):
        /// sets buffering up, starts it, reads the buffer state every poll interval until it reads 3, stops
        /// buffering and uploads every stored point. <paramref name="progress"/> receives each state read.
        /// A cancellation, a time-out or a failed poll stops buffering first; then OperationCanceledException,
        /// TimeoutException or the failure is thrown.</summary>
        public double[] RunBuffering(BufferingOptions options, IProgress<int> progress = null,
            CancellationToken cancellationToken = default(CancellationToken))
        {
            if (options == null)
                throw new ArgumentNullException(nameof(options));
            options.Validate();
            uint output = options.Output;
            BufferingProcedure.Configure(this, options);
            ExecBuffering(BufferingProcedure.StartValue);
            var started = DateTime.UtcNow;
            try
            {
                while (true)
                {
                    if (cancellationToken.WaitHandle.WaitOne(options.PollInterval))
                        cancellationToken.ThrowIfCancellationRequested();
                    uint state = GetBufferState(output);
                    progress?.Report((int)state);
                    if (state == BufferingProcedure.FinishedState)
                        break;
                    if (options.Timeout.HasValue && DateTime.UtcNow - started > options.Timeout.Value)
                        throw new TimeoutException("buffering did not finish within "
                            + options.Timeout.Value.TotalSeconds.ToString(CultureInfo.InvariantCulture) + " s (state " + state + ")");
                }
            }
            catch
            {
                // The controller must not go on buffering; the first failure is the one to report.
                try { ExecBuffering(BufferingProcedure.StopValue); } catch (Zds4Exception) { }
                throw;
            }
            ExecBuffering(BufferingProcedure.StopValue);
            uint final = GetBufferFinalDataPoint(output);
            return final == 0 ? new double[0] : ReadBuffer(1, final, options.Form, output);
        }

        /// <summary><see cref="RunBuffering"/> on a worker thread.</summary>
        public Task<double[]> RunBufferingAsync(BufferingOptions options, IProgress<int> progress = null,
            CancellationToken cancellationToken = default(CancellationToken))
        {
            return Task.Run(() => RunBuffering(options, progress, cancellationToken), cancellationToken);
        }

        private void TransferLimitData(int set, uint io, uint from, uint to, byte[] data)
        {
            var pinned = GCHandle.Alloc(data, GCHandleType.Pinned);
            try
            {
                var request = new LimitDataRequest { TopPoint = from, EndPoint = to, Data = pinned.AddrOfPinnedObject() };
                switch (set)
                {
                    case 0: Check("ZDS4_BufferUpperLimit1Data", Native.ZDS4_BufferUpperLimit1Data(SafeHandle, io, ref request, Bcc)); break;
                    case 1: Check("ZDS4_BufferUpperLimit2Data", Native.ZDS4_BufferUpperLimit2Data(SafeHandle, io, ref request, Bcc)); break;
                    case 2: Check("ZDS4_BufferLowerLimit1Data", Native.ZDS4_BufferLowerLimit1Data(SafeHandle, io, ref request, Bcc)); break;
                    default: Check("ZDS4_BufferLowerLimit2Data", Native.ZDS4_BufferLowerLimit2Data(SafeHandle, io, ref request, Bcc)); break;
                }
            }
            finally
            {
                pinned.Free();
            }
        }

        private static LimitRow LimitRowOf(int set)
        {
            if (set < 0 || set >= Tables.LimitRows.Length)
                throw new ArgumentOutOfRangeException(nameof(set), set, "limit-data sets are 0 to 3");
            return Tables.LimitRows[set];
        }

        private static void CheckRange(uint from, uint to, uint lowest, uint highest)
        {
            if (from < lowest || from > highest)
                throw new ArgumentOutOfRangeException(nameof(from), from, "points are " + lowest + " to " + highest);
            if (to < from || to > highest)
                throw new ArgumentOutOfRangeException(nameof(to), to, "the last point must lie from " + from + " to " + highest);
        }

        internal static void Check(string function, uint result)
        {
            if (result != 0)
                throw Failure(function, result, null);
        }

        // A refused write names the limits the value broke, in the zds4 tool's words.
        internal static void CheckValue(string function, uint result, double value, double minimum, double maximum,
                                        string limits, bool real)
        {
            if (result == 0)
                return;
            string detail = null;
            if (result == Results.InvalidParameter && (value < minimum || value > maximum))
                detail = (real ? RealText(value) : Number(value)) + " is outside the limits " + limits;
            throw Failure(function, result, detail);
        }

        // A real as the tool shows it: six decimals, rounded half away from zero; from 1e12 on (where
        // six decimals are beyond a double), the shortest text that reads back, in scientific form.
        internal static string RealText(double value)
        {
            if (double.IsNaN(value))
                return "nan";
            if (double.IsInfinity(value))
                return value > 0 ? "inf" : "-inf";
            if (Math.Abs(value) >= 1e12)
            {
                string shortest = null;
                for (int digits = 0; digits <= 16 && shortest == null; ++digits)
                {
                    string text = value.ToString("E" + digits, CultureInfo.InvariantCulture);
                    if (double.Parse(text, CultureInfo.InvariantCulture) == value)
                        shortest = text;
                }
                int e = shortest.IndexOf('E');
                int exponent = int.Parse(shortest.Substring(e + 1), CultureInfo.InvariantCulture);
                return shortest.Substring(0, e) + "e" + (exponent < 0 ? "-" : "+") +
                       Math.Abs(exponent).ToString("00", CultureInfo.InvariantCulture);
            }
            long millionths = (long)Math.Round(value * 1e6, MidpointRounding.AwayFromZero);
            string sign = millionths < 0 ? "-" : "";
            ulong magnitude = (ulong)Math.Abs(millionths);
            return sign + (magnitude / 1000000).ToString(CultureInfo.InvariantCulture) + "." +
                   (magnitude % 1000000).ToString("000000", CultureInfo.InvariantCulture);
        }

        internal static Zds4Exception Failure(string function, uint result, string detail)
        {
            int controller = 0;
            Native.ZDS4_GetLastError(ref controller);
            return Zds4Exception.For(function, result, result == Results.ControllerError ? controller : 0, detail);
        }

        private static string NoDeviceDetail(uint result, string where)
        {
            if (result != Results.DeviceNotFound)
                return null;
            var devices = Zds4.Devices();
            if (devices.Count == 0)
                return "no controller " + where + " (" + NoControllerHint() + ")";
            return "no controller " + where + " (" + devices.Count + " found: " + string.Join(", ", devices) + ")";
        }

        // What was looked at and what to try, in the words of every front end.
        private static string NoControllerHint()
        {
            string adapters;
            if (Environment.OSVersion.Platform == PlatformID.Win32NT)
            {
                adapters = FailureTemplates.AdaptersWindows.Replace("{count}", FailureTemplates.NoAdapter);
            }
            else
            {
                int count = 0;
                try
                {
                    count = System.IO.Directory.GetFileSystemEntries("/sys/bus/usb-serial/drivers/ftdi_sio", "ttyUSB*").Length;
                }
                catch (Exception e) when (e is System.IO.IOException || e is UnauthorizedAccessException)
                {
                }
                adapters = FailureTemplates.AdaptersPosix.Replace("{count}",
                    count > 0 ? count.ToString(CultureInfo.InvariantCulture) : FailureTemplates.NoAdapter);
            }
            return FailureTemplates.NoControllerHint.Replace("{adapters}", adapters)
                .Replace("{ports}", Setting("ZDS4_PORTS")).Replace("{simulator}", Setting("ZDS4_SIMULATOR"));
        }

        private static string Setting(string name)
        {
            string value = Environment.GetEnvironmentVariable(name);
            return value == null ? FailureTemplates.NotSet : "\"" + value + "\"";
        }

        private static string Number(double value) => value.ToString("0.######", CultureInfo.InvariantCulture);
    }
}
