using System.Reflection;
using System.Runtime.CompilerServices;

[assembly: AssemblyTitle("Korveth.Zds4")]
[assembly: AssemblyDescription("The ZDS4 controller library from .NET")]
[assembly: AssemblyVersion("@PROJECT_VERSION@")]
[assembly: InternalsVisibleTo("BindingTests")]
