// Lists the controllers, opens the first, reads a setting and prints the
// points of a 100-point buffering cycle.
using System;
using System.Globalization;
using Korveth.Zds4;

internal static class Quickstart
{
    private static int Main()
    {
        var devices = Zds4.Devices();
        foreach (var device in devices)
            Console.WriteLine(device.Index + "\t" + device.SerialNumber);
        if (devices.Count == 0)
        {
            Console.Error.WriteLine("no controller found (try ZDS4_SIMULATOR=1)");
            return 1;
        }
        try
        {
            using (var controller = Zds4.Open(0))
            {
                Console.WriteLine("sampling cycle code " + controller.CmnSamplingCycle());
                var options = new BufferingOptions { Points = 100, Form = BufferForm.Binary };
                double[] points = controller.RunBuffering(options, new Progress<int>(state => Console.Error.Write(".")));
                Console.Error.WriteLine();
                for (int i = 0; i < points.Length; ++i)
                    Console.WriteLine((i + 1) + "," + points[i].ToString("0.######", CultureInfo.InvariantCulture));
            }
        }
        catch (Zds4Exception e)
        {
            Console.Error.WriteLine(e.Message);
            return 1;
        }
        return 0;
    }
}
