// The "数据库连接" window and its button in the settings: the choice reads back as the
// connection form the start-up takes, an incomplete choice is refused with a message,
// 测试连接 tells a Kelm database, an empty one and a foreign one apart without changing
// any of them, and the settings save the choice for the next start.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

#include "EngineTestSupport.h"
#include "../UiTestSupport.h"
#include "data/UnitDataEngine.h"
#include "ui/orders/UDbConnect.h"
#include "ui/orders/USetings.h"

namespace {

class DbConnectTest : public UiTest {};

TEST_F(DbConnectTest, ChoiceReadsBackAsTheConnectionForm) {
    const QString forms[] = {
        "postgresql://office:p%40ss@192.168.1.20/kelm",
        "postgresql://kelm@db.example:6543/werkstatt?schema=kelm",
        "/srv/kelm/KelmDB.db",
        "",
    };
    for (const QString& form : forms) {
        SCOPED_TRACE(form.toStdString());
        TfrmDbConnect dialog;
        dialog.SetConnection(form);
        EXPECT_EQ(dialog.Connection(), form);
        EXPECT_EQ(dialog.rbServer->isChecked(), form.startsWith("postgresql"));
    }
    TfrmDbConnect dialog;
    dialog.SetConnection("postgresql://office:p%40ss@192.168.1.20/kelm");
    EXPECT_EQ(dialog.txtPassword->text(), "p@ss");
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.spnPort->value(), 5432);
}

TEST_F(DbConnectTest, IncompleteChoiceIsRefusedWithAMessage) {
    TfrmDbConnect dialog;
    dialog.rbServer->setChecked(true);
    dialog.txtHost->clear();
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompt.infos, QStringList{"请输入服务器主机！"});
    dialog.txtHost->setText("srv");
    dialog.txtDatabase->clear();
    dialog.btnOK->click();
    EXPECT_EQ(prompt.infos.value(1), "请输入数据库名称！");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.rbFile->setChecked(true);
    dialog.txtFile->setText(dir.filePath("no-such-folder/KelmDB.db"));
    dialog.btnOK->click();
    EXPECT_EQ(prompt.infos.value(2), "数据库文件所在的文件夹不存在！");
    dialog.txtFile->setText(dir.filePath("other.db"));
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Connection(), dir.filePath("other.db"));
}

TEST_F(DbConnectTest, TestConnectionTellsWhatIsThereAndChangesNothing) {
    KELM_REQUIRE_ENGINE(TDbEngine::Server);
    TTestDatabase empty(TDbEngine::Server);
    TTestDatabase kelm(TDbEngine::Server);
    TTestDatabase foreign(TDbEngine::Server);
    ASSERT_FALSE(empty.Spec().isEmpty()) << empty.Problem().toStdString();
    {
        TsysData made(kelm.Spec());
        ASSERT_TRUE(made.Open()) << made.LastError().toStdString();
    }
    ASSERT_TRUE(foreign.Run("CREATE TABLE invoices (id INTEGER)"));
    struct Case {
        const TTestDatabase* place;
        const char* message;
    } cases[] = {{&empty, "连接成功！数据库是空的，第一次使用时将建立数据表。"},
                 {&kelm, "连接成功！"},
                 {&foreign, "连接成功，但这个数据库不是Kelm数据库，不能使用！"}};
    for (const Case& c : cases) {
        prompt.infos.clear();
        TfrmDbConnect dialog;
        dialog.SetConnection(c.place->Spec());
        ASSERT_TRUE(dialog.rbServer->isChecked());
        dialog.btnTest->click();
        EXPECT_EQ(prompt.infos, QStringList{QString::fromUtf8(c.message)});
    }
    // Testing made no table in the empty database.
    EXPECT_FALSE(const_cast<TTestDatabase&>(empty).Run("SELECT 1 FROM FProject"));
    // A server that does not answer is named as a failure.
    prompt.infos.clear();
    TfrmDbConnect dialog;
    dialog.SetConnection("postgresql://kelm@/kelm?host=" + dir.path());
    dialog.btnTest->click();
    ASSERT_EQ(prompt.infos.size(), 1);
    EXPECT_TRUE(prompt.infos[0].startsWith("连接失败：")) << prompt.infos[0].toStdString();
}

TEST_F(DbConnectTest, SettingsSaveTheChoiceForTheNextStart) {
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("KELM_DATABASE");
    SaveConfiguredDatabase(QString());
    TfrmSettings settings;
    ExpectModal<TfrmDbConnect>([](TfrmDbConnect& dialog) {
        EXPECT_TRUE(dialog.rbFile->isChecked());
        dialog.rbServer->setChecked(true);
        dialog.txtHost->setText("192.168.1.20");
        dialog.txtUser->setText("office");
        dialog.btnOK->click();
    });
    settings.btnDbConnect->click();
    EXPECT_EQ(ConfiguredDatabase(), "postgresql://office@192.168.1.20/kelm");
    EXPECT_EQ(prompt.infos, QStringList{"数据库连接已保存，重新启动程序后生效。"});
    // The running program keeps its database.
    EXPECT_EQ(sysData()->DatabasePath(), dir.filePath("KelmDB.db"));
    // Cancelled: nothing changes.
    ExpectModal<TfrmDbConnect>([](TfrmDbConnect& dialog) {
        dialog.txtHost->setText("elsewhere");
        dialog.btnCancel->click();
    });
    settings.btnDbConnect->click();
    EXPECT_EQ(ConfiguredDatabase(), "postgresql://office@192.168.1.20/kelm");
    SaveConfiguredDatabase(QString());
}

}  // namespace
