/*
 * Works out absolute paths, titles and the exact bytes of file names. AfxFullPath and AfxFileTitle
 * treat a path as text, while AfxSystemFileName searches folders for the entry that Qt shows under
 * a given name.
 */
#include "platform/framework/file_path.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

CString AfxFullPath(LPCTSTR lpszPath) {
    std::string path = lpszPath ? lpszPath : "";
    if (path.empty() || path[0] != '/') {
        std::vector<char> cwd(4096);
        while (!getcwd(cwd.data(), cwd.size()))
            cwd.resize(cwd.size() * 2);
        path = std::string(cwd.data()) + "/" + path;
    }
    // "/a/./b/../c" gives "/a/c", and a ".." at the root is dropped. Symbolic links are not
    // followed: ".." just removes the step before it.
    std::vector<std::string> steps;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(begin, end - begin);
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }
    std::string full;
    for (const std::string& step : steps)
        full += "/" + step;
    return CString(full.empty() ? std::string("/") : full);
}

CString AfxFileTitle(LPCTSTR lpszPath) {
    const std::string path = lpszPath ? lpszPath : "";
    const size_t slash = path.rfind('/');
    return CString(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool AfxQtCanName(LPCTSTR lpszPath) {
    const QByteArray bytes(lpszPath ? lpszPath : "");
    // Bytes that do not survive decoding and encoding again would name another file.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

CString AfxSystemFileName(const QString& path) {
    const QByteArray text = QFile::encodeName(path);
    struct stat st {};
    const QFileInfo info(path);
    // lstat also finds a link whose target is missing. The empty file name of "/" ends the
    // recursion below.
    if (lstat(text.constData(), &st) == 0 || info.fileName().isEmpty())
        return CString(text.toStdString());
    // The folder is resolved first, since its own name may need the same search.
    const std::string folder = AfxSystemFileName(info.path()).str();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return CString(text.toStdString());
    std::string found;
    int matches = 0;
    while (const dirent* entry = readdir(dir)) {
        if (QFile::decodeName(entry->d_name) == info.fileName()) {
            found = entry->d_name;
            ++matches;
        }
    }
    closedir(dir);
    // Several entries can decode to the same text; with no single match the plain encoding is
    // returned instead of a guess.
    if (matches != 1)
        return CString(text.toStdString());
    return CString(folder + (folder.ends_with('/') ? "" : "/") + found);
}
