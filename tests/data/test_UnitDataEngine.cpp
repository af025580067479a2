// Where the database lives: the connection forms, the user's saved choice, and a
// database on a server (creation in one go, foreign databases left alone, seats that
// connect first at the same moment).

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QStandardPaths>
#include <thread>

#include "EngineTestSupport.h"
#include "data/PromptRecorder.h"
#include "data/UnitData.h"
#include "data/UnitDataSchema.h"

namespace {

TEST(DatabaseTarget, ConnectionForms) {
    struct Case {
        const char* text;
        bool ok;
        TDbEngine engine;
        const char* path;
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* database;
        const char* schema;
    } cases[] = {
        {"/home/a/KelmDB.db", true, TDbEngine::File, "/home/a/KelmDB.db", "", 5432, "", "", "", ""},
        {"  C:/工坊/KelmDB.db ", true, TDbEngine::File, "C:/工坊/KelmDB.db", "", 5432, "", "", "",
         ""},
        {"postgresql://kelm@db.local:5433/kelm", true, TDbEngine::Server, "", "db.local", 5433,
         "kelm", "", "kelm", ""},
        {"postgres://u:p%40ss@10.0.0.5/werk", true, TDbEngine::Server, "", "10.0.0.5", 5432, "u",
         "p@ss", "werk", ""},
        {"postgresql://kelm@%2Ftmp%2Fpg/kelm", true, TDbEngine::Server, "", "/tmp/pg", 5432, "kelm",
         "", "kelm", ""},
        {"postgresql://kelm@/kelm?host=/tmp/pg&schema=shop1", true, TDbEngine::Server, "",
         "/tmp/pg", 5432, "kelm", "", "kelm", "shop1"},
        {"postgresql://[::1]:6000/k", true, TDbEngine::Server, "", "::1", 6000, "", "", "k", ""},
        {"postgresql://h:99999/k", false, TDbEngine::File, "", "", 0, "", "", "", ""},
        {"postgresql://h/k?sslmode=x", false, TDbEngine::File, "", "", 0, "", "", "", ""},
        {"postgresql://h/k?schema=a;drop", false, TDbEngine::File, "", "", 0, "", "", "", ""},
        {"   ", false, TDbEngine::File, "", "", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TDbTarget t;
        QString error;
        ASSERT_EQ(ParseDatabaseTarget(QString::fromUtf8(c.text), t, &error), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(t.engine, c.engine);
        EXPECT_EQ(t.path, QString::fromUtf8(c.path));
        EXPECT_EQ(t.host, QString::fromUtf8(c.host));
        EXPECT_EQ(t.port, c.port);
        EXPECT_EQ(t.user, QString::fromUtf8(c.user));
        EXPECT_EQ(t.password, QString::fromUtf8(c.password));
        EXPECT_EQ(t.database, QString::fromUtf8(c.database));
        EXPECT_EQ(t.schema, QString::fromUtf8(c.schema));
        // The saved text form reads back as the same target; the shown form hides the
        // password.
        TDbTarget again;
        ASSERT_TRUE(ParseDatabaseTarget(DatabaseTargetText(t), again));
        EXPECT_EQ(DatabaseTargetText(again), DatabaseTargetText(t));
        EXPECT_EQ(again.host, t.host);
        EXPECT_EQ(again.password, t.password);
        if (!t.password.isEmpty()) {
            EXPECT_FALSE(t.Display().contains(t.password));
        }
    }
}

TEST(DatabaseTarget, EnvironmentOverridesTheSavedChoice) {
    QStandardPaths::setTestModeEnabled(true);
    qunsetenv("KELM_DATABASE");
    SaveConfiguredDatabase(QString());
    EXPECT_EQ(ConfiguredDatabase(), QString());  // the default file
    SaveConfiguredDatabase("postgresql://kelm@srv/kelm");
    EXPECT_EQ(ConfiguredDatabase(), "postgresql://kelm@srv/kelm");
    EXPECT_FALSE(DatabaseFromEnvironment());
    qputenv("KELM_DATABASE", "/data/KelmDB.db");
    EXPECT_EQ(ConfiguredDatabase(), "/data/KelmDB.db");
    EXPECT_TRUE(DatabaseFromEnvironment());
    qunsetenv("KELM_DATABASE");
    SaveConfiguredDatabase(QString());
    EXPECT_EQ(ConfiguredDatabase(), QString());
}

TEST(DatabaseTarget, UnusableFormShowsConnectMessage) {
    TPromptRecorder prompt;
    TsysData data("postgresql://h:0/k");
    data.SetPrompt(&prompt);
    EXPECT_FALSE(data.Open());
    EXPECT_FALSE(data.OpenQuery("SELECT 1")->next());
    EXPECT_EQ(prompt.infos, QStringList{QStringLiteral("连接数据库出现异常情况！")});
    QString error;
    EXPECT_EQ(ConnectDatabase("postgresql://h:0/k", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// ---- a database on a server ----

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KELM_REQUIRE_ENGINE(TDbEngine::Server);
        place = std::make_unique<TTestDatabase>(TDbEngine::Server);
        ASSERT_FALSE(place->Spec().isEmpty()) << place->Problem().toStdString();
    }
    // Names of the tables and views in the test's schema, lower case, sorted.
    QStringList Objects() {
        TsysData probe(place->Spec());
        QStringList names;
        QSqlDatabase db = probe.Database();
        TDbTarget t = probe.Target();
        db.setHostName(t.host);
        db.setPort(t.port);
        db.setUserName(t.user);
        db.setDatabaseName(t.database);
        if (!db.open()) return {"<no connection>"};
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                              "table_schema='%1' ORDER BY table_name")
                   .arg(t.schema));
        while (q.next()) names << q.value(0).toString();
        db.close();
        return names;
    }
    std::unique_ptr<TTestDatabase> place;
    TPromptRecorder prompt;
};

TEST_F(ServerTest, FirstConnectionCreatesEveryTableViewAndColumn) {
    TsysData data(place->Spec());
    data.SetPrompt(&prompt);
    ASSERT_TRUE(data.IsServer());
    ASSERT_TRUE(data.Open()) << data.LastError().toStdString();
    for (const TSchemaObject& o : KelmSchema()) {
        SCOPED_TRACE(o.name.toStdString());
        auto q = data.OpenQuery(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                           "table_schema=current_schema() AND table_name='%1' "
                           "ORDER BY ordinal_position")
                .arg(o.name.toLower()));
        QStringList columns;
        while (q->next()) columns << q->value(0).toString();
        QStringList expected;
        for (const QString& c : o.columns) expected << c.toLower();
        EXPECT_EQ(columns, expected);
    }
    auto set = data.OpenQuery("SELECT cmpName,blade,JQD,OptT1 FROM FSysSet");
    ASSERT_TRUE(set->next());
    EXPECT_EQ(FieldText(*set, "cmpName"), "Veldstrom");
    EXPECT_EQ(FieldText(*set, "blade"), "5");
    EXPECT_FALSE(set->next());
    EXPECT_TRUE(prompt.infos.isEmpty());
}

TEST_F(ServerTest, ForeignOrIncompleteDatabaseIsNeverChanged) {
    struct Case {
        const char* name;
        QStringList setup;
    } cases[] = {
        {"foreign table", {"CREATE TABLE invoices (id int, total numeric)"}},
        {"a Kelm table missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place = std::make_unique<TTestDatabase>(TDbEngine::Server);
        QStringList setup = c.setup;
        if (setup.isEmpty()) {
            // Every Kelm table but FPKBZ, as a half-finished copy by hand would leave.
            for (const TSchemaObject& o : KelmSchema())
                if (!o.isView && o.name != "FPKBZ") setup << o.CreateSql(TDbEngine::Server);
        }
        for (const QString& sql : setup) ASSERT_TRUE(place->Run(sql)) << sql.toStdString();
        const QStringList before = Objects();
        prompt.infos.clear();
        TsysData data(place->Spec());
        data.SetPrompt(&prompt);
        EXPECT_FALSE(data.Open());
        EXPECT_FALSE(data.OpenQuery("SELECT * FROM FSysSet")->next());
        data.SetCommonSQL("INSERT INTO FClCls (cateName) VALUES ('x')");
        EXPECT_FALSE(data.ExecCommon());
        EXPECT_EQ(prompt.infos, QStringList{QStringLiteral("连接数据库出现异常情况！")});
        data.Close();
        EXPECT_EQ(Objects(), before);
    }
}

TEST_F(ServerTest, SeatsConnectingFirstAtOnceMakeOneSchema) {
    std::vector<std::thread> seats;
    std::atomic<int> opened{0};
    for (int i = 0; i < 4; ++i)
        seats.emplace_back([&] {
            TsysData seat(place->Spec());
            if (seat.Open()) ++opened;
        });
    for (auto& s : seats) s.join();
    EXPECT_EQ(opened.load(), 4);
    TsysData data(place->Spec());
    data.SetPrompt(&prompt);
    auto q = data.OpenQuery("SELECT COUNT(*) AS n FROM FSysSet");
    ASSERT_TRUE(q->next());
    EXPECT_EQ(FieldText(*q, "n"), "1");
    EXPECT_TRUE(prompt.infos.isEmpty());
}

TEST_F(ServerTest, ServerThatDoesNotAnswerFailsWithMessage) {
    TDbTarget t;
    ASSERT_TRUE(ParseDatabaseTarget(TestServerUrl(), t));
    t.database = "no_such_database_kelm";
    TsysData data(DatabaseTargetText(t));
    data.SetPrompt(&prompt);
    EXPECT_FALSE(data.OpenQuery("SELECT * FROM FSysSet")->next());
    EXPECT_EQ(prompt.infos, QStringList{QStringLiteral("连接数据库出现异常情况！")});
    EXPECT_FALSE(data.LastError().isEmpty());
}

}  // namespace
