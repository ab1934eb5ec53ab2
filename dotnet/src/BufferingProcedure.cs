namespace Korveth.Zds4
{
    // The buffering settings a cycle writes, in the console procedure's order.
    internal static partial class BufferingProcedure
    {
        internal const uint DefaultPoints = 10000;
        internal const uint DefaultRate = 0;
        internal const uint FinishedState = 3;

        internal static void Configure(Controller c, BufferingOptions o)
        {
            if (o.SamplingCycle.HasValue)
                c.CmnSamplingCycle(o.SamplingCycle.Value);
            c.BufferingMode(0);
            c.BufferingType(1);
            c.BufferingRate(o.Rate);
            c.BufferStoreNum(o.Points);
            c.BufferSampleTriggerStoreNum(1);
            c.BufferSelfStop(0);
            c.BufferEventCondition(o.Output, 0);
            c.BufferTriggerDelay(0);
            c.BufferTriggerPoint(1);
        }
    }
}
