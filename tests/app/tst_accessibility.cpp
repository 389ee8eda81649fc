#include "app/about_screen.h"
#include "app/application.h"
#include "app/information_screen.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "app/welcome_screen.h"
#include "competitions/country_editor.h"
#include "competitions/league_chooser.h"
#include "fields/country_tables.h"
#include "gameplay/injury_remover.h"
#include "gameplay/wage_limit_screen.h"
#include "patchcreator/mod_details_dialog.h"
#include "patchcreator/patch_creator.h"
#include "savegames/saved_game_renamer.h"
#include "support/game_fixture.h"
#include "support/open_windows.h"
#include "texts/credits_screen.h"
#include "texts/fan_club_screen.h"
#include "texts/game_info_screen.h"
#include "texts/startup_pictures_screen.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>

#include <functional>
#include <map>

namespace {

using Build = std::function<QWidget*(const QString& gameFile)>;

// Every screen, as its opener creates it.
const std::map<QString, Build>& screens() {
    static const std::map<QString, Build> all = [] {
        std::map<QString, Build> built{
            {"openform", [](const QString&) { return new OpenForm(); }},
            {"welcome", [](const QString&) { return new WelcomeScreen(); }},
            {"information", [](const QString&) { return new InformationScreen(); }},
            {"about", [](const QString&) { return new AboutScreen(); }},
            {"main menu", [](const QString&) { return new MainMenu(); }},
            {"league chooser", [](const QString& path) { return new LeagueChooser(path); }},
            {"game info", [](const QString& path) { return new GameInfoScreen(path); }},
            {"credits", [](const QString& path) { return new CreditsScreen(path); }},
            {"fan club", [](const QString& path) { return new FanClubScreen(path); }},
            {"startup pics", [](const QString& path) { return new StartupPicturesScreen(path); }},
            {"injuries",
             [](const QString& path) { return new InjuryRemover([path] { return path; }); }},
            {"wage limit", [](const QString& path) { return new WageLimitScreen(path); }},
            {"saved games", [](const QString&) { return new SavedGameRenamer(); }},
            {"patch creator", [](const QString& path) { return new PatchCreator(path); }},
            {"mod details", [](const QString&) { return new ModDetailsDialog(); }},
        };
        for (const CountryScreen& country : countryScreens()) {
            built.emplace(country.window, [&country](const QString& path) {
                return new CountryEditor(country, path);
            });
        }
        return built;
    }();
    return all;
}

// Controls a user works with, which a screen reader announces by their name alone.
bool needsName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::List:
        case QAccessible::Tree:
        case QAccessible::Table:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}

QString describe(const QWidget* widget, QAccessibleInterface* accessible) {
    return QStringLiteral("%1 (%2, role %3)")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
        .arg(int(accessible->role()));
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // A screen reader finds each screen as a window, and every control a user can reach or
    // change by a name: its label, its caption, or what it shows.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("screen");
        for (const auto& [name, build] : screens()) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void everyControlHasAName() {
        QFETCH(QString, screen);
        GameFixture fixture;
        QPointer<QWidget> window = screens().at(screen)(fixture.path());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
        QVERIFY(top);
        QVERIFY2(top->role() == QAccessible::Dialog || top->role() == QAccessible::Window,
                 qPrintable(describe(window, top)));
        QVERIFY(!top->text(QAccessible::Name).isEmpty());

        QStringList unnamed;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // What a screen keeps hidden is not there for anyone; the controls of a page not
            // in view, such as another tab, are.
            if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // A widget with a focus proxy passes the focus on; the proxy is what is reached.
            const bool reachable = widget->isEnabled() && !widget->focusProxy() &&
                                   (widget->focusPolicy() & Qt::TabFocus);
            if ((needsName(accessible->role()) || reachable) &&
                accessible->text(QAccessible::Name).trimmed().isEmpty()) {
                unnamed.append(describe(widget, accessible));
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        window->close();
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
