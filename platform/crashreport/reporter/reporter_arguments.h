// The reporter's command line: the switches the crash-report kit passes,
// each switch and each value its own argument.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct ReporterArguments {
    QString program; // /a: the program that crashed
    QString module;  // /m: the file holding the faulting address
    quint64 offset;  // /o: the address's offset in that file, in decimal
    QStringList files; // /f, any number: the report's files
};

// Parses the arguments after the program name. /a, /m and /o are required,
// once each. On a refusal returns nothing and sets *error to a sentence
// naming the offending argument.
std::optional<ReporterArguments> ParseReporterArguments(const QStringList& args, QString* error);

// How the reporter is called, for messages that refuse a command line.
QString ReporterUsage();
