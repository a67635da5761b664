// Figures of the communication parameters window: one showing on an existing parameter file
// (load, layout, payload) and one OK (validation and save), plus the logic underneath each.

#include "Bench_Support.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Check.h"
#include "params/Region_Table.h"
#include "params/UParGen.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller set a platform, so the figures can be taken without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    AppState state(dir.path());
    Bench_Edges edges;
    // The configuration folder is made before it is activated, and state.Files.Par_Gen is used
    // only after activation.
    QDir().mkpath(state.Projects_Folder + QStringLiteral("/Bench"));
    state.Activate_Configuration(QStringLiteral("Bench"));

    // A stored configuration with a band that shows the sub-band row and every field filled.
    Par_Gen_Fields stored = Default_Par_Gen_Fields();
    stored.LoRa_RF_Band = QStringLiteral("US915");
    // The fourth data rate of US915; QList::value gives an empty text if the band had fewer. The
    // payload size is then the band's maximum for that rate.
    stored.LoRa_DataRate = Change_LoRa_DataRate(stored.LoRa_RF_Band).value(3);
    stored.LoRa_Payload_Size = Max_Payload_Text(stored.LoRa_RF_Band, stored.LoRa_DataRate);
    stored.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    stored.LoRa_Device_Address = QStringLiteral("26011F2A");
    stored.LoRa_Network_Session_Key = QString(32, u'A');
    stored.LoRa_Application_Session_Key = QString(32, u'B');
    stored.Ethernet_En_GAT = true;
    stored.Ethernet_En_DNS = true;
    if (!Write_Par_Gen(state.Files.Par_Gen, stored)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(state.Files.Par_Gen));
        return 1;
    }

    const int repeats = 300;
    // One window is reused by the timed runs; building it here keeps construction out of the
    // FormShow figures.
    TFParGen window(state, state, edges.Edge);
    window.Ensure_Built();
    std::printf("Parameter window, file %s (%lld bytes)\n", qPrintable(state.Files.Par_Gen),
                static_cast<long long>(QFileInfo(state.Files.Par_Gen).size()));
    Report("show: load + layout + payload (FormShow)", repeats, [&] { window.FormShow(); });
    // A new window per run, so construction, first show and destruction all fall inside the
    // figure; processEvents lets the show take effect.
    Report("create + first show on screen", 50, [&] {
        TFParGen fresh(state, state, edges.Edge);
        fresh.show();
        QApplication::processEvents();
    });
    window.show();
    QApplication::processEvents();
    Report("show on screen: FormShow + repaint", repeats, [&] {
        window.FormShow();
        window.repaint();
    });
    Report("OK: validate + save (Btn_OKClick)", repeats, [&] { window.Btn_OKClick(); });
    Report("  logic: Read_Par_Gen", repeats, [&] { (void)Read_Par_Gen(state.Files.Par_Gen); });
    // Fields are read from the window once, outside Report, so only the check itself is timed.
    const Par_Gen_Fields fields = window.Read_Fields();
    Report("  logic: Controllo_Dati", repeats, [&] {
        (void)Controllo_Dati(fields, Find_Max_PayLoad(fields.LoRa_RF_Band, fields.LoRa_DataRate));
    });
    Report("  logic: Write_Par_Gen", repeats,
           [&] { (void)Write_Par_Gen(state.Files.Par_Gen, fields); });
    Report("  logic: Find_Max_PayLoad (last US915 item)", repeats, [] {
        (void)Find_Max_PayLoad(QStringLiteral("US915-Hybrid"),
                               QStringLiteral("13 - LoRa: SF7/500kHz 21900 [bit/s]"));
    });
    // Counting_Boxes shows nothing and only counts; any box opened during the runs ends the
    // program with exit code 1.
    if (edges.Boxes.Shown != 0) {
        std::fprintf(stderr, "%d message boxes opened while measuring\n", edges.Boxes.Shown);
        return 1;
    }
    return 0;
}
