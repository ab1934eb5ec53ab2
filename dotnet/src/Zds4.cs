using System.Collections.Generic;
using System.Text;

namespace Korveth.Zds4
{
    /// <summary>One entry of the device list.</summary>
    public sealed class DeviceInfo
    {
        internal DeviceInfo(uint index, string serialNumber)
        {
            Index = index;
            SerialNumber = serialNumber;
        }

        /// <summary>Position in the device list, 0 first.</summary>
        public uint Index { get; }
        /// <summary>Serial number, at most 15 characters.</summary>
        public string SerialNumber { get; }

        public override string ToString() => SerialNumber;
    }

    /// <summary>The controllers this PC can reach.</summary>
    public static class Zds4
    {
        /// <summary>The device list: FTDI adapters, then the ZDS4_PORTS entries, then simulated controllers.</summary>
        public static IReadOnlyList<DeviceInfo> Devices()
        {
            uint count = 0;
            Controller.Check("ZDS4_GetCount", Native.ZDS4_GetCount(ref count));
            var devices = new List<DeviceInfo>((int)System.Math.Min(count, 1024));
            var buffer = new byte[64];
            for (uint i = 0; i < count; ++i)
            {
                System.Array.Clear(buffer, 0, buffer.Length);
                // A device unplugged while the list is read is left out rather than failing the whole list.
                if (Native.ZDS4_GetSerialNumber(i, buffer) != 0)
                    continue;
                devices.Add(new DeviceInfo(i, Text.Ascii(buffer, 0, buffer.Length)));
            }
            return devices;
        }

        /// <summary>Opens the controller at a position of the device list.</summary>
        public static Controller Open(uint index) => Controller.Open(index);

        /// <summary>Opens the controller with a serial number.</summary>
        public static Controller Open(string serialNumber) => Controller.Open(serialNumber);
    }
}
