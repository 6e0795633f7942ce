/*
 * Walks the candidate folders in order, environment setting first and source tree last, and
 * returns the first one holding progs.xml as an absolute path.
 */
#include "app/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <vector>

namespace mivra {

std::string findAssetsDir() {
    std::vector<QString> candidates;
    if (const char* env = std::getenv("MIVRA_APP_DIR"); env && *env) candidates.emplace_back(env);
    // Without an application object there is no executable path, so both places beside it are
    // skipped.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exe.isEmpty()) {
        candidates.push_back(exe + "/assets");
        candidates.push_back(exe + "/../share/mivra/assets");
    }
#ifdef MIVRA_SOURCE_ASSETS
    candidates.emplace_back(MIVRA_SOURCE_ASSETS);
#endif
    for (const auto& c : candidates)
        if (QFileInfo::exists(c + "/progs.xml")) return QDir(c).absolutePath().toStdString();
    return "";
}

}  // namespace mivra
