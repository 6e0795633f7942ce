#pragma once
// The shipped catalogue loaded into the catalogue store, with its pictures in the test's
// app directory, for the screens that are built from it.

#include <QDir>
#include <QFile>
#include <QString>

#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "runtime/storage.h"
#include "screens_fixture.h"

namespace mivra::test {

class CatalogueScreensTest : public ScreensTest {
protected:
    CatalogueScreensTest() {
        Programme::resetInstance();
        setServerLinkFactory({});
        copyAssets();
        MySharedObject::getInstance().savedValue();  // the settings record, so that modus can be set
        loadCatalogue();
    }
    ~CatalogueScreensTest() override { Programme::resetInstance(); }

    static Programme& store() { return Programme::getInstance(); }

    void copyAssets() {
        const QString src = QString::fromStdString(sourceDir() + "/assets");
        const QString dst = QString::fromStdString(appDir());
        QFile::copy(src + "/progs.xml", dst + "/progs.xml");
        for (const char* folder : {"seiten", "Hilfe"}) {
            QDir(dst).mkpath(folder);
            for (const auto& f : QDir(src + "/" + folder).entryList(QDir::Files))
                QFile::copy(src + "/" + folder + "/" + f, dst + "/" + folder + "/" + f);
        }
    }
    void loadCatalogue(const std::string& language = "GE") {
        store().setLanguage(language);
        store().startReadXMLFile();
        for (int i = 0; i < 100 && store().loading(); ++i) advance(10);
        ASSERT_FALSE(store().loading());
        ASSERT_GT(store().programmeCount(), 0);
    }
};

}  // namespace mivra::test
