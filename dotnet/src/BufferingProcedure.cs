namespace Korveth.Zds4
{
    // The console procedure's set-up, its settings and their order generated from the shared table.
    internal static partial class BufferingProcedure
    {
        internal static void Configure(Controller c, BufferingOptions o)
        {
            if (o.SamplingCycle.HasValue)
                c.CmnSamplingCycle(o.SamplingCycle.Value);
            WriteSettings(c, o.Output, (function, value) =>
                function == "ZDS4_BufferingRate" ? (int)o.Rate : function == "ZDS4_BufferStoreNum" ? (int)o.Points : value);
        }
    }
}
