// Checks of what the gateway is told that the command-line parser does not
// make: a secret never echoed, no setting of a configuration file passed over
// in silence, a password file that others can read said aloud.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zds4::gateway {

// The refusal, without the value, when the command line gives --password.
std::optional<std::string> passwordArgument(int argc, const char *const *argv);

// The refusal of words the command line holds that no option takes. A stray word may be a
// secret (-P s3cret, as other MQTT clients take it): only the option names are shown.
std::string unexpectedArguments(const std::vector<std::string> &extras);

// The refusal, with the line number, of a line of a configuration file that
// sets no known option (known: long option names without the dashes) or sets
// the password.
std::optional<std::string> configFileRefusal(const std::string &path, const std::vector<std::string> &known);

// A warning when the password file can be read by its group or by others.
std::optional<std::string> passwordFileWarning(const std::string &path);

} // namespace zds4::gateway
