// The binding against the library and its simulated controller. Each case
// prints "PASS name" or "FAIL name: why"; the last line counts them and the
// exit status is the number of failures.
//
//   mono BindingTests.exe               every case (ZDS4_SIMULATOR=2)
//   mono BindingTests.exe --cycle FILE  one binary buffering cycle of 300 points on
//                                       the first controller, its points written to FILE
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using System.Threading;
using Korveth.Zds4;

internal static class BindingTests
{
    private static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "--cycle")
            return WriteCycle(args[1]);

        var cases = new List<KeyValuePair<string, Action>>
        {
            Case("the device list names the simulated controllers", DeviceList),
            Case("a write of each kind reads back", WritesReadBack),
            Case("a refused write says what the zds4 tool says", RefusalMatchesTheTool),
            Case("an index beyond the list names what was found", MissingDevice),
            Case("a buffering cycle uploads the same points in every form", CycleInEveryForm),
            Case("a cancelled cycle stops buffering", CancelledCycleStops),
            Case("ranges are checked before anything is allocated", RangesChecked),
            Case("limit data round trips", LimitDataRoundTrip),
            Case("dispose twice, and use after dispose", DisposeTwice),
            Case("close while eight threads call closes at once", CloseUnderCallers),
            Case("the records have the header's layout", RecordLayouts),
            Case("failure lines are the shared sentence", FailureLines),
        };
        int failed = 0;
        foreach (var c in cases)
        {
            try
            {
                c.Value();
                Console.WriteLine("PASS " + c.Key);
            }
            catch (Exception e)
            {
                ++failed;
                Console.WriteLine("FAIL " + c.Key + ": " + e);
            }
        }
        Console.WriteLine((cases.Count - failed) + " passed, " + failed + " failed");
        return failed;
    }

    private static KeyValuePair<string, Action> Case(string name, Action body) => new KeyValuePair<string, Action>(name, body);

    private static void Expect(bool condition, string what)
    {
        if (!condition)
            throw new Exception("expected " + what);
    }

    private static void Equal<T>(T expected, T actual, string what)
    {
        if (!EqualityComparer<T>.Default.Equals(expected, actual))
            throw new Exception(what + ": expected <" + expected + ">, got <" + actual + ">");
    }

    private static T Throws<T>(Action body) where T : Exception
    {
        try
        {
            body();
        }
        catch (T e)
        {
            return e;
        }
        throw new Exception("expected " + typeof(T).Name);
    }

    private static void DeviceList()
    {
        var devices = Zds4.Devices();
        Equal("SIM00001,SIM00002", string.Join(",", devices.Select(d => d.SerialNumber)), "serial numbers");
        Equal(1u, devices[1].Index, "index of the second");
        using (var c = Zds4.Open("SIM00002"))
            Equal("SIM00002", c.SerialNumber, "opened by serial number");
    }

    private static void WritesReadBack()
    {
        using (var c = Zds4.Open(0))
        {
            c.HeadSetupMode(1, 1);
            Equal(1u, c.HeadSetupMode(1), "integer, indexed");
            c.Bcc = true;
            c.OutDecisionMax(0, 1.5);
            Equal(1.5, c.OutDecisionMax(0), "real, with BCC");
            c.Bcc = false;
            c.BufferTriggerDelay(2500);
            Equal(2500, c.BufferTriggerDelay(), "long, fixed");
            c.CmnSamplingCycle(5);
            Equal(5u, c.CmnSamplingCycle(), "integer, fixed");
            Expect(c.GetBufferState(0) <= 3, "a buffer state");
            var values = c.Measure();
            Expect(!double.IsNaN(values.Out1) && !double.IsNaN(values.Out2), "two measured values");
            c.ExecMemCopy(0, 1);
        }
    }

    private static void RefusalMatchesTheTool()
    {
        using (var c = Zds4.Open(0))
        {
            string tool = Environment.GetEnvironmentVariable("ZDS4_TOOL");
            if (string.IsNullOrEmpty(tool))
                throw new Exception("ZDS4_TOOL names no zds4 program");
            // An integer; reals in six decimals, rounded half away from zero; a real too large for them.
            var cases = new[]
            {
                new { Arguments = "set HeadPeakSearchMinLevel 401 --head 0", Write = (Action)(() => c.HeadPeakSearchMinLevel(0, 401)) },
                new { Arguments = "set HeadCalibMeasureValueA 951 --head 0", Write = (Action)(() => c.HeadCalibMeasureValueA(0, 951)) },
                new { Arguments = "set OutReflectionRate 2.0000005 --out 0", Write = (Action)(() => c.OutReflectionRate(0, 2.0000005)) },
                new { Arguments = "set HeadCalibMeasureValueA 1e300 --head 0", Write = (Action)(() => c.HeadCalibMeasureValueA(0, 1e300)) },
            };
            foreach (var row in cases)
            {
                string arguments = row.Arguments;
                var e = Throws<InvalidParameterException>(row.Write);
                Equal(5u, e.Result, "result of " + arguments);
                var start = new ProcessStartInfo(tool, arguments)
                {
                    UseShellExecute = false,
                    RedirectStandardError = true,
                    RedirectStandardOutput = true,
                };
                using (var p = Process.Start(start))
                {
                    string line = p.StandardError.ReadToEnd().Trim();
                    p.WaitForExit();
                    Equal(line, e.Message, "the tool's line for " + arguments);
                }
            }
            Throws<InvalidParameterException>(() => c.HeadSetupMode(2));
        }
    }

    private static void MissingDevice()
    {
        var e = Throws<DeviceNotFoundException>(() => Zds4.Open(5));
        Expect(e.Message.Contains("no controller at index 5 (2 found: SIM00001, SIM00002)"), "the list in: " + e.Message);
        Throws<DeviceNotFoundException>(() => Zds4.Open("NOSUCH"));
        // With none listed, where the library looked and what to try, as the zds4 tool says it.
        string simulators = Environment.GetEnvironmentVariable("ZDS4_SIMULATOR");
        Environment.SetEnvironmentVariable("ZDS4_SIMULATOR", "0");
        try
        {
            var none = Throws<DeviceNotFoundException>(() => Zds4.Open(0));
            Expect(none.Message.Contains("no controller at index 0 (no controller found: looked at ")
                   && none.Message.Contains("ZDS4_SIMULATOR (\"0\"); try ZDS4_SIMULATOR=1"), "the hint in: " + none.Message);
        }
        finally
        {
            Environment.SetEnvironmentVariable("ZDS4_SIMULATOR", simulators);
        }
    }

    private static BufferingOptions Quick(uint points, BufferForm form) =>
        new BufferingOptions { Points = points, Form = form, PollInterval = TimeSpan.FromMilliseconds(20), Timeout = TimeSpan.FromSeconds(30) };

    private static void CycleInEveryForm()
    {
        using (var c = Zds4.Open(0))
        {
            var states = new List<int>();
            var progress = new Recorder(states);
            double[] binary = c.RunBuffering(Quick(300, BufferForm.Binary), progress);
            Equal(300, binary.Length, "points");
            Equal(3, states.Last(), "last state reported");
            Expect(binary.All(v => !double.IsNaN(v)), "numbers only");
            foreach (var form in new[] { BufferForm.Normal, BufferForm.Rapid })
            {
                double[] again = c.ReadBuffer(1, 300, form);
                for (int i = 0; i < 300; ++i)
                    Equal(binary[i], again[i], form + " point " + (i + 1));
            }
            double[] differences = c.ReadBuffer(1, 300, BufferForm.Rapid, 0, true);
            Equal(Math.Round(binary[10] - binary[9], 6), Math.Round(differences[10], 6), "a difference");
            double[] rapid = c.RunBufferingAsync(Quick(50, BufferForm.Rapid)).Result;
            Equal(50, rapid.Length, "points of the asynchronous cycle");
        }
    }

    private sealed class Recorder : IProgress<int>
    {
        private readonly List<int> _states;
        public Recorder(List<int> states) { _states = states; }
        public void Report(int value) { lock (_states) _states.Add(value); }
    }

    private static void CancelledCycleStops()
    {
        using (var c = Zds4.Open(1))
        using (var cancel = new CancellationTokenSource(TimeSpan.FromMilliseconds(200)))
        {
            var options = Quick(96000, BufferForm.Binary);
            options.Rate = 8;
            var watch = Stopwatch.StartNew();
            Throws<OperationCanceledException>(() => c.RunBuffering(options, null, cancel.Token));
            Expect(watch.Elapsed < TimeSpan.FromSeconds(20), "a prompt end (the time-out is 30 s), took " + watch.Elapsed);
            uint state = c.GetBufferState(0);
            Expect(state == 0, "buffering stopped, state " + state);
        }
    }

    private static void RangesChecked()
    {
        using (var c = Zds4.Open(0))
        {
            Throws<ArgumentOutOfRangeException>(() => c.ReadBuffer(5, 1));
            Throws<ArgumentOutOfRangeException>(() => c.ReadBuffer(0, 1));
            Throws<ArgumentOutOfRangeException>(() => c.ReadBuffer(1, 5, (BufferForm)77));
            Throws<ArgumentOutOfRangeException>(() => c.RunBuffering(new BufferingOptions { Form = (BufferForm)77 }));
            Throws<ArgumentOutOfRangeException>(() => c.ReadBuffer(1, 1u << 28, BufferForm.Normal));
            Throws<ArgumentOutOfRangeException>(() => c.ReadLimitData(4, 1, 2));
            var refused = Throws<InvalidParameterException>(() => c.RunBuffering(new BufferingOptions { Points = 0 }));
            Expect(refused.Message.StartsWith("ZDS4_BufferStoreNum: ", StringComparison.Ordinal), "the refusing setting in: " + refused.Message);
        }
    }

    private static void LimitDataRoundTrip()
    {
        using (var c = Zds4.Open(0))
        {
            var values = new[] { 1.25, -0.000250, 999.999999, -999.999999, 0 };
            c.WriteLimitData(2, 10, values);
            double[] back = c.ReadLimitData(2, 10, 14);
            for (int i = 0; i < values.Length; ++i)
                Equal(values[i], back[i], "limit point " + (10 + i));
            Throws<ArgumentOutOfRangeException>(() => c.WriteLimitData(0, 1, new[] { 1000.0 }));
        }
    }

    private static void DisposeTwice()
    {
        var c = Zds4.Open(0);
        c.Dispose();
        c.Dispose();
        c.Close();
        Expect(c.IsDisposed, "disposed");
        Throws<ObjectDisposedException>(() => c.HeadSetupMode(0));
        Throws<ObjectDisposedException>(() => c.ReadBuffer(1, 1));
        // The device is free again.
        using (var again = Zds4.Open(0))
            again.HeadSetupMode(0);
    }

    // Calls begun after Close returns are refused; the ones in flight end with the library's close.
    private static void CloseUnderCallers()
    {
        var c = Zds4.Open(0);
        int afterClose = 0, refused = 0, other = 0;
        var closed = new ManualResetEventSlim(false);
        var callers = new List<Thread>();
        for (int i = 0; i < 8; ++i)
        {
            var t = new Thread(() =>
            {
                var stop = Stopwatch.StartNew();
                while (stop.ElapsedMilliseconds < 3000)
                {
                    bool begunAfter = closed.IsSet;
                    try
                    {
                        c.HeadSetupMode(0);
                        if (begunAfter)
                            Interlocked.Increment(ref afterClose);
                    }
                    catch (ObjectDisposedException)
                    {
                        Interlocked.Increment(ref refused);
                        return;
                    }
                    catch (Zds4Exception)
                    {
                        if (begunAfter)
                            Interlocked.Increment(ref other);
                    }
                }
            });
            t.Start();
            callers.Add(t);
        }
        Thread.Sleep(200);
        var closing = Stopwatch.StartNew();
        c.Close();
        closed.Set();
        Expect(closing.ElapsedMilliseconds < 1000, "Close to return within a second, not " + closing.ElapsedMilliseconds + " ms");
        foreach (var t in callers)
            t.Join();
        Equal(0, afterClose, "calls that succeeded after Close returned");
        Equal(0, other, "calls begun after Close that failed otherwise than ObjectDisposedException");
        Equal(8, refused, "threads refused with ObjectDisposedException");
        using (var again = Zds4.Open(0))
            again.HeadSetupMode(0);
    }

    private static void RecordLayouts()
    {
        var types = new Dictionary<string, Type>
        {
            { "BufferDataRequest", typeof(BufferDataRequest) },
            { "LimitDataRequest", typeof(LimitDataRequest) },
            { "MaintenanceLink", typeof(MaintenanceLink) },
            { "MaintenanceRequest", typeof(MaintenanceRequest) },
        };
        Equal(Layouts.HostPointerSize, IntPtr.Size, "pointer size of the generator's platform");
        foreach (var entry in Layouts.Host)
        {
            Type t = types[entry.Key];
            Equal(entry.Value[0], Marshal.SizeOf(t), entry.Key + " size");
            var fields = t.GetFields();
            Equal(entry.Value.Length - 1, fields.Length, entry.Key + " fields");
            for (int i = 0; i < fields.Length; ++i)
                Equal(entry.Value[i + 1], (int)Marshal.OffsetOf(t, fields[i].Name), entry.Key + "." + fields[i].Name);
        }
    }

    private static void FailureLines()
    {
        Equal("port_failed,unreadable_controller_code,controller_error,library_result,driver_status,unknown_status",
            string.Join(",", FailureTemplates.Templates.Select(t => t.Name)), "the cases in the binding's order");
        foreach (object[] sample in FailureTemplates.Samples)
            Equal((string)sample[4], FailureText.Line((string)sample[0], (uint)sample[1], (int)sample[2], (string)sample[3]),
                "line of result " + sample[1] + ", controller code " + sample[2]);
    }

    private static int WriteCycle(string path)
    {
        using (var c = Zds4.Open(0))
        {
            double[] points = c.RunBuffering(Quick(300, BufferForm.Binary));
            File.WriteAllLines(path, points.Select(v => v.ToString("R", CultureInfo.InvariantCulture)));
        }
        return 0;
    }
}
