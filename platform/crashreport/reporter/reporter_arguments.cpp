/*
 * Walks the arguments from left to right as pairs of switch and value, in any order, and stops at
 * the first one it refuses. Flags, not the stored values, record which switches came, so an empty
 * program or an offset of 0 still counts as given.
 */
#include "platform/crashreport/reporter/reporter_arguments.h"

QString ReporterUsage() {
    return QStringLiteral("XCrashReport /a PROGRAM /m MODULE /o OFFSET [/f FILE]...");
}

std::optional<ReporterArguments> ParseReporterArguments(const QStringList& args, QString* error) {
    ReporterArguments parsed{{}, {}, 0, {}};
    bool seenProgram = false, seenModule = false, seenOffset = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& key = args[i];
        const bool known = key == "/a" || key == "/m" || key == "/o" || key == "/f";
        if (!known) {
            *error = QStringLiteral("Unknown argument \"%1\".").arg(key);
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            *error = QStringLiteral("The argument %1 needs a value.").arg(key);
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like: in "/a /m" the program is "/m". Stepping
        // i here keeps the loop on switches.
        const QString& value = args[++i];
        bool* seen = key == "/a" ? &seenProgram : key == "/m" ? &seenModule
                     : key == "/o"                            ? &seenOffset
                                                              : nullptr;
        // /f has no flag and may repeat, so seen is null for it.
        if (seen && *seen) {
            *error = QStringLiteral("The argument %1 is given twice.").arg(key);
            return std::nullopt;
        }
        if (seen)
            *seen = true;
        if (key == "/a") {
            parsed.program = value;
        } else if (key == "/m") {
            parsed.module = value;
        } else if (key == "/o") {
            bool ok = false;
            // Base 10 rules out a prefix: "4096" parses, "0x1000" is refused, as is a value beyond
            // 64 bits.
            parsed.offset = value.toULongLong(&ok, 10);
            if (!ok) {
                *error = QStringLiteral("The offset \"%1\" is not a decimal number.").arg(value);
                return std::nullopt;
            }
        } else {
            parsed.files << value;
        }
    }
    const char* missing = !seenProgram ? "/a" : !seenModule ? "/m" : !seenOffset ? "/o" : nullptr;
    if (missing) {
        *error = QStringLiteral("The argument %1 is missing.").arg(missing);
        return std::nullopt;
    }
    return parsed;
}
