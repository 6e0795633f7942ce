// The catalogue store with its real server link, against the simulated server: an update
// offered, accepted, written as the device's copy and loaded again.
#include "server_fixture.h"

#include "catalogue/programme.h"
#include "core/app_events.h"
#include "runtime/storage.h"

namespace mivra::test {
namespace {

class StoreUpdateTest : public LinkServerTest {
protected:
    StoreUpdateTest() {
        Programme::resetInstance();
        setFramedSocketFactory([this] { return net.makeSocket(); });
        useKvtSocketForServerLink();
        files::writeAtomically(Paths::inApp("progs.xml"), installed);
        store().signal.add([this](const std::string& channel, const Value& record) {
            reports.push_back(channel + "|" + record.get("key").asText() + "|" + record.get("value").asText());
        });
    }
    ~StoreUpdateTest() override {
        Programme::resetInstance();
        setServerLinkFactory(nullptr);
        setFramedSocketFactory(nullptr);
    }
    static Programme& store() { return Programme::getInstance(); }
    KvtSocket& storeLink() { return *dynamic_cast<KvtSocket*>(store().mySocket()); }
    bool reported(const std::string& r) const { return std::count(reports.begin(), reports.end(), r) > 0; }

    std::vector<std::string> reports;
};

TEST_F(StoreUpdateTest, AnAcceptedCatalogueIsWrittenAsTheDevicesCopyAndReloaded) {
    offer("newer.xml", makeCatalogue("1.4.0.0"));
    store().init(kServerHost);
    ASSERT_NE(store().mySocket(), nullptr);
    storeLink().setAlertDialog(&alert);
    store().startReadXMLFile(kDeviceA);
    runDue();
    ASSERT_EQ(store().progs_version, "1.3.0.2");
    EXPECT_TRUE(reported("FromKvtSocket|SOCKET|SOCKET_CONNECT"));

    ASSERT_TRUE(store().sentAdress(kDeviceA, kRandomA));
    advance(8000);
    ASSERT_EQ(alert.shown, 1);
    EXPECT_EQ(store().getRnd().size(), 11u);  // three groups of three after a passed handshake

    reports.clear();
    alert.answer("UPDATE OK");
    advance(3000);
    EXPECT_TRUE(reported("FromKvtSocket|SOCKET|UpdateOK!"));
    EXPECT_TRUE(reported("PROGRAMME|XML|XMLpostUpdate"));
    EXPECT_FALSE(storeLink().updateAccepted());
    const auto copy = files::read(Paths::inStorage(Programme::copyFileName(kDeviceA)));
    ASSERT_TRUE(copy.has_value());
    EXPECT_NE(copy->find("<nr>1.4.0.0</nr>"), std::string::npos);

    // The controller's reload after "XMLpostUpdate": the copy passes the store's tag test.
    reports.clear();
    store().startReadXMLFile(kDeviceA);
    runDue();
    EXPECT_TRUE(reported("PROGRAMME|XML|XML geladen!"));
    EXPECT_EQ(store().progs_version, "1.4.0.0");
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::XMLLOADED);
    EXPECT_EQ(server->deviceVersion(kDeviceA), "1.4.0.0");
}

TEST_F(StoreUpdateTest, ACopyThatFailsToBeWrittenEndsTheUpdateAsACancellation) {
    offer("newer.xml", makeCatalogue("1.4.0.0"));
    store().init(kServerHost);
    storeLink().setAlertDialog(&alert);
    store().startReadXMLFile(kDeviceA);
    runDue();
    ASSERT_EQ(store().progs_version, "1.3.0.2");
    // A folder where the copy goes: the store's write of the accepted catalogue fails.
    const std::string copyPath = Paths::inStorage(Programme::copyFileName(kDeviceA));
    QFile::remove(QString::fromStdString(copyPath));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(copyPath)));
    int writeErrors = 0;
    store().addEventListener(meinSampleError::SAMPLE_ERROR, [&writeErrors](Event&) { ++writeErrors; });

    ASSERT_TRUE(store().sentAdress(kDeviceA, kRandomA));
    advance(8000);
    ASSERT_EQ(alert.shown, 1);
    reports.clear();
    alert.answer("UPDATE OK");
    advance(3000);
    EXPECT_EQ(writeErrors, 1);
    EXPECT_FALSE(reported("PROGRAMME|XML|XMLpostUpdate"));
    // Nothing stays up: the update ends as a cancellation, and the link still holds the
    // catalogue that is installed, so the same offer can be taken again.
    EXPECT_TRUE(reported("FromKvtSocket|SOCKET|UpdateCancel!"));
    EXPECT_FALSE(storeLink().updateAccepted());
    EXPECT_EQ(link::versionOf(storeLink().installedCatalogue()), "1.3.0.2");

    QDir(QString::fromStdString(copyPath)).removeRecursively();
    reports.clear();
    EXPECT_TRUE(storeLink().aktiviereUpdate());
    advance(3000);
    EXPECT_EQ(alert.shown, 2);
    alert.answer("UPDATE OK");
    advance(3000);
    EXPECT_TRUE(reported("PROGRAMME|XML|XMLpostUpdate"));
    EXPECT_FALSE(reported("FromKvtSocket|SOCKET|UpdateCancel!"));
}

// The server writes the empty elements of its catalogue in one form or the other; the app's
// tag test, its copy and its reload keep that form.
class EmptyFormUpdateTest : public StoreUpdateTest, public testing::WithParamInterface<link::EmptyForm> {};

TEST_P(EmptyFormUpdateTest, AnOfferWithEmptyElementsIsTakenWrittenAndLoaded) {
    const bool longForm = GetParam() == link::EmptyForm::Long;
    offer("newer.xml", makeCatalogue("1.4.0.0", "1",
                                     "<knotenSprache art=\"GuiText\"><KEY>leer</KEY><GE></GE></knotenSprache>"
                                     "<seiten><seite><alias>P1</alias><image/></seite></seiten>"));
    server->options().emptyElements = GetParam();
    const auto offered = server->newestCatalogue();
    ASSERT_TRUE(offered);
    EXPECT_NE(offered->compactText.find(longForm ? "<GE></GE>" : "<GE/>"), std::string::npos);
    EXPECT_NE(offered->compactText.find(longForm ? "<image></image>" : "<image/>"), std::string::npos);

    store().init(kServerHost);
    storeLink().setAlertDialog(&alert);
    store().startReadXMLFile(kDeviceA);
    runDue();
    ASSERT_TRUE(store().sentAdress(kDeviceA, kRandomA));
    advance(8000);
    EXPECT_FALSE(reported("FromKvtSocket|SOCKET|HashNOKreceived"));
    ASSERT_EQ(alert.shown, 1);
    alert.answer("UPDATE OK");
    advance(3000);
    ASSERT_TRUE(reported("PROGRAMME|XML|XMLpostUpdate"));
    EXPECT_EQ(files::read(Paths::inStorage(Programme::copyFileName(kDeviceA))), offered->compactText);

    reports.clear();
    store().startReadXMLFile(kDeviceA);
    runDue();
    EXPECT_TRUE(reported("PROGRAMME|XML|XML geladen!"));
    EXPECT_EQ(store().progs_version, "1.4.0.0");
}

INSTANTIATE_TEST_SUITE_P(BothForms, EmptyFormUpdateTest, testing::Values(link::EmptyForm::Short, link::EmptyForm::Long),
                         [](const testing::TestParamInfo<link::EmptyForm>& p) {
                             return p.param == link::EmptyForm::Long ? "Long" : "Short";
                         });

}  // namespace
}  // namespace mivra::test
