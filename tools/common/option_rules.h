// option_rules.h: the tools' command lines: long options, each either "--name value" or
// "--name=value", a short name for some, and the words that are no option (the files).
#ifndef KOVEC_TOOLS_OPTION_RULES_H
#define KOVEC_TOOLS_OPTION_RULES_H

#include <string>

// One option: its names, whether it takes a value (as "--name=value" or as the next word), what
// it expects (for the message on a bad value) and what it sets.
template <typename Options>
struct OptionRule {
    const char* name;
    const char* shortName;
    bool takesValue;
    const char* expected;
    bool (*set)(const std::string& value, Options* o);
};

// Reads argv by the rules; each word that is no option goes to `positional`, which may refuse
// it with a reason. False with a one-line reason on an unknown option or a bad value.
template <typename Options, size_t count>
bool parseArguments(int argc, char** argv, const OptionRule<Options> (&rules)[count],
                    bool (*positional)(const std::string& word, Options* o, std::string* error),
                    Options* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string name = arg, value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
        } else if (arg.size() < 2 || arg[0] != '-') {
            if (!positional(arg, o, error)) return false;
            continue;
        }
        const OptionRule<Options>* option = nullptr;
        for (const OptionRule<Options>& rule : rules) {
            if (name == rule.name || (rule.shortName != nullptr && name == rule.shortName))
                option = &rule;
        }
        if (option == nullptr || (hasValue && !option->takesValue)) {
            *error = "unknown option '" + arg + "'";
            return false;
        }
        if (option->takesValue && !hasValue) {
            if (i + 1 >= argc) {
                *error = "option '" + name + "' needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!option->set(value, o)) {
            *error =
                "bad value '" + value + "' for " + name + " (expected " + option->expected + ")";
            return false;
        }
    }
    return true;
}

#endif
