using System.Reflection;
using System.Runtime.CompilerServices;

[assembly: AssemblyTitle("Korveth.Zds4")]
[assembly: AssemblyDescription("The ZDS4 controller library from .NET")]
[assembly: AssemblyCompany("Korveth")]
[assembly: AssemblyProduct("ZDS4")]
[assembly: AssemblyCopyright("Copyright (C) 2026-2027 Korveth")]
// One version, the project's, in every attribute that a user or a tool reads.
[assembly: AssemblyVersion("@PROJECT_VERSION@")]
[assembly: AssemblyFileVersion("@PROJECT_VERSION@")]
[assembly: AssemblyInformationalVersion("@PROJECT_VERSION@")]
[assembly: InternalsVisibleTo("BindingTests")]
