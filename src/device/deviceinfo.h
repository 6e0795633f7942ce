#pragma once
// The plain state record of one device, held by its engine as `DeviceInfo`.
//
// The engine writes it as the connection, the answers and the uploads go on; the hub
// reads it and writes the upload flag and the reconnect parameters. No behaviour
// besides the reset.

#include <string>
#include <vector>

namespace mivra {

struct deviceinfo {
    std::string firmware;           // firmware revision of the Bluetooth module; "" until read
    std::string generatorfirmware;  // generator firmware as decimal text; "" until read or after a disconnect
    std::string adresse;            // the device address; "" after a close
    int kanal = 0;                  // 1 device A, 2 device B
    bool connected = false;
    bool reconnect = false;
    bool notifyok = false;
    bool servicesAndCharacteristicsOK = false;
    bool closed = true;
    double rssi = 0;
    bool pending = true;            // a command awaits its answer
    std::string generatorStatus;    // "GEN_AKTIV" or "GEN_ANGEHALTEN"
    double patstrom = 0;
    double behandungsdauer = 0;     // remaining treatment time, seconds
    double zeitbisbehandlungsende = 0;
    int programmnummer = 0;
    int letztesokprogramm = 0;
    double amplitude = 0;
    int akkustatus = 0;             // battery; above 100 while charging
    int fortschritt = 0;
    double frequenz = 0;            // hertz
    int stromform = 0;
    double mivraStatus = 0;         // 0 stopped, 1 running, 2 halted
    bool stepping = false;          // a step upload runs; the hub clears it to abort
    bool steppingpause = false;
    std::string rauschbit;
    int anzahlsteps = 0;
    int step = 0;
    std::string key;                // key of the engine's latest report
    std::string value;              // value of the engine's latest report, as text
    bool disconnect_on_error = false;
    bool disconnect_on_command = false;
    bool para_bltScan = true;
    double para_MAXRECONNECTS = 1;
    bool para_RECONNECT = true;
    double numAnzahlReconnects = 0;
    bool isMesswerteTimerRunning = false;
    bool sequenzRunning = false;
    bool shouldClose = false;
    bool protokoll_error = false;   // battery above 155 with amplitude 255 in the last measured values
    bool kanalswap = false;
    std::string swapAddress;
    std::string devicetype;
    std::string randomByte_str;
    // Compliance values of the last "Start Generator" answer: day, month, year, (unset),
    // treatments, operating minutes, dose. Index 3 stays unset (NaN).
    std::vector<double> compliance_arr;
    std::vector<double> programm_arr;

    // Every field back to its default, the lists new and empty.
    void init() { *this = deviceinfo{}; }
};

}  // namespace mivra
