// Shows the program's windows on sample data under a display server so they can be
// photographed (for example with ImageMagick's `import -window root`).
//
// look_windows <main|orders|customers|dictionary|proadd|custadd|itmadd|settings|dbconnect|
// dbfile|offcuts|about|message|save>
// [seconds] Opens the main window with a sample order of 24 cabinet entries, the first one
// selected, and the named inner window on top of it; quits after `seconds` (default 8).
#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "SeedOrder.h"
#include "ui/UiPrompt.h"
#include "ui/orders/UCustAdd.h"
#include "ui/orders/UCustomer.h"
#include "ui/orders/UDataDct.h"
#include "ui/orders/UDbConnect.h"
#include "ui/orders/USetings.h"
#include "ui/orders/UItmAdd.h"
#include "ui/orders/UProAdd.h"
#include "ui/orders/UProjects.h"
#include "ui/orders/UnitAbout.h"
#include "ui/orders/UnitMain.h"
#include "ui/orders/UnitYuLiao.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("main");
    const int seconds = argc > 2 ? atoi(argv[2]) : 8;

    QTemporaryDir dir;
    TsysData data(dir.filePath("KelmDB.db"));
    TMessageBoxPrompt prompt;
    data.SetPrompt(&prompt);
    SetSysData(&data);
    const QString proID = seed::SeedSampleData(24);

    TfrmMain main;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    main.proID = proID;
    main.proName = QStringLiteral("阳光小区 3栋 厨房");
    main.LoadOrderTree();
    main.LoadCabinetList();
    if (main.lstWins->count() > 0) main.lstWins->item(0)->setSelected(true);

    std::unique_ptr<QDialog> inner;
    if (which == "orders") {
        auto* list = new TfrmProjects(&main);
        inner.reset(list);
    } else if (which == "customers") {
        inner.reset(new TfrmCustomer(&main));
    } else if (which == "dictionary") {
        auto* dct = new TfrmDataDct(&main);
        dct->trvCate->setCurrentItem(dct->trvCate->topLevelItem(0));
        inner.reset(dct);
    } else if (which == "proadd") {
        inner.reset(new TfrmProAdd(&main));
    } else if (which == "custadd") {
        inner.reset(new TfrmCustAdd(&main));
    } else if (which == "itmadd") {
        inner.reset(new TfrmItmAdd(&main));
    } else if (which == "settings") {
        inner.reset(new TfrmSettings(&main));
    } else if (which == "dbconnect" || which == "dbfile") {
        auto* connect = new TfrmDbConnect(&main);
        connect->SetConnection(which == "dbfile"
                                   ? QStringLiteral("/srv/kelm/KelmDB.db")
                                   : QStringLiteral("postgresql://office:secret@192.168.1.20:5432/kelm"));
        inner.reset(connect);
    } else if (which == "offcuts") {
        // Offcuts of the sample's first material, as a confirmed cut leaves them.
        const struct {
            const char* code;
            const char* length;
            const char* width;
            const char* remark;
        } rows[] = {{"261201080000-1", "1880", "1216", ""},
                    {"261201080000-2", "1216", "420", "边有破损"},
                    {"261201080000-3", "720", "300", ""},
                    {"261203090000-1", "2440", "380", ""},
                    {"261203090000-2", "960", "560", ""}};
        for (const auto& r : rows) {
            data.SetCommonSQL(QStringLiteral(
                "INSERT INTO FYuLiao(ofCode,ylID,length,width,proID,pyID,fpbNo,ofDate,state,useProID,bz) "
                "SELECT :c, MIN(ylID), :l, :w, :p, 1, 1, '2026-12-01', 0, '', :b FROM FCl"));
            data.SetCommonParam(QStringLiteral(":c"), QString::fromUtf8(r.code));
            data.SetCommonParam(QStringLiteral(":l"), QString::fromUtf8(r.length));
            data.SetCommonParam(QStringLiteral(":w"), QString::fromUtf8(r.width));
            data.SetCommonParam(QStringLiteral(":p"), proID);
            data.SetCommonParam(QStringLiteral(":b"), QString::fromUtf8(r.remark));
            data.ExecCommon();
        }
        inner.reset(new TfrmYuLiao(&main));
    } else if (which == "about") {
        inner.reset(new TfrmAbout(&main));
    }
    if (inner) QTimer::singleShot(300, [&] { inner->show(); });
    if (which == "save")
        QTimer::singleShot(300, [&] { main.tlSizeRptClick(); });  // the report's save dialog
    if (which == "message")
        QTimer::singleShot(300, [&] { main.tlDelClick(); });  // the delete confirmation
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int result = QApplication::exec();
    inner.reset();
    SetSysData(nullptr);
    return result;
}
