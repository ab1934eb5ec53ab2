using System;
using System.IO;

namespace Korveth.Zds4
{
    /// <summary>A library call that did not return 0. The message is the one line the zds4 tool prints for
    /// the same failure, for example "ZDS4_HeadSetupMode: controller error 06: value outside its limits (result 4)".</summary>
    public class Zds4Exception : IOException
    {
        public Zds4Exception(string function, uint result, int controllerCode, string detail = null)
            : base(FailureText.Line(function, result, controllerCode, detail))
        {
            Function = function;
            Result = result;
            ControllerCode = controllerCode;
            Detail = detail;
        }

        /// <summary>The exported name of the function that failed.</summary>
        public string Function { get; }
        /// <summary>Its result code: 4, 5, 6 or 9, or a driver status passed through.</summary>
        public uint Result { get; }
        /// <summary>The controller's error code from the last-error pair: 0 when no error reply came,
        /// -1 when its two characters were not hexadecimal.</summary>
        public int ControllerCode { get; }
        /// <summary>What the binding could tell beyond the codes (a value outside its limits), or null.</summary>
        public string Detail { get; }

        internal static Zds4Exception For(string function, uint result, int controllerCode, string detail)
        {
            if (result == Results.ControllerError && controllerCode != 0)
                return new ControllerErrorException(function, result, controllerCode, detail);
            if (result == Results.InvalidParameter)
                return new InvalidParameterException(function, result, controllerCode, detail);
            if (result == Results.InvalidTransfer)
                return new InvalidTransferException(function, result, controllerCode, detail);
            if (result == Results.DeviceNotFound)
                return new DeviceNotFoundException(function, result, controllerCode, detail);
            return new Zds4Exception(function, result, controllerCode, detail);
        }
    }

    /// <summary>The controller answered with an error reply; <see cref="Zds4Exception.ControllerCode"/> says which.</summary>
    public class ControllerErrorException : Zds4Exception
    {
        public ControllerErrorException(string function, uint result, int controllerCode, string detail = null)
            : base(function, result, controllerCode, detail) { }
    }

    /// <summary>The library refused an argument before anything was sent (result 5).</summary>
    public class InvalidParameterException : Zds4Exception
    {
        public InvalidParameterException(string function, uint result, int controllerCode, string detail = null)
            : base(function, result, controllerCode, detail) { }
    }

    /// <summary>No reply, a cut or malformed reply, or one that failed its check (result 6).</summary>
    public class InvalidTransferException : Zds4Exception
    {
        public InvalidTransferException(string function, uint result, int controllerCode, string detail = null)
            : base(function, result, controllerCode, detail) { }
    }

    /// <summary>No controller with that serial number or at that position (driver status 2).</summary>
    public class DeviceNotFoundException : Zds4Exception
    {
        public DeviceNotFoundException(string function, uint result, int controllerCode, string detail = null)
            : base(function, result, controllerCode, detail) { }
    }

    /// <summary>The library's own result codes.</summary>
    public static class Results
    {
        public const uint Ok = 0;
        public const uint DeviceNotFound = 2;
        public const uint ControllerError = 4;
        public const uint InvalidParameter = 5;
        public const uint InvalidTransfer = 6;
        public const uint NoMemory = 9;
    }
}
