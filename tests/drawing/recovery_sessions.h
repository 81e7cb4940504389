// Session folders as ended processes leave them, for the recovery tests:
// a lock file nobody holds, and copies with their side files.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "drawing/drawing_file.h"
#include "drawing/recovery_folder.h"

inline QString EndedSession(const QString& name) {
    const QString folder = RecoveryRoot() + "/" + name;
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(QFile(folder + "/lock").open(QIODevice::WriteOnly));
    return folder;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Copy `name` of the drawing, last written at `changed` when one is given.
inline QString WriteEndedCopy(const QString& folder, const QString& name,
                              const DrawingFile& drawing, const QByteArray& title,
                              const QByteArray& file = {}, const QDateTime& changed = {}) {
    const QString path = folder + "/" + name + ".qlo";
    const std::vector<uint8_t> bytes = EncodeDrawingFile(drawing);
    WriteBytes(path,
               QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    WriteBytes(RecoveryTitlePath(path), title);
    WriteBytes(RecoveryFilePath(path), file);
    if (changed.isValid()) {
        QFile copy(path);
        EXPECT_TRUE(copy.open(QIODevice::ReadWrite));
        EXPECT_TRUE(copy.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    return path;
}

// The drawing a copy holds; an empty one when it does not decode.
inline DrawingFile CopiedDrawing(const QString& path) {
    QFile file(path);
    DrawingFile drawing;
    std::string reason;
    if (!file.open(QIODevice::ReadOnly))
        return drawing;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(DecodeDrawingFile(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())}, &drawing,
        &reason))
        << reason;
    return drawing;
}
