/*
 * Maps a name for each screen to a function that builds it, so that code can go through the
 * screens in one loop. The map is filled at the first call, from a fixed list and from
 * countryScreens(), and is shared by later calls. A builder only constructs the screen: it does
 * not load or show it. No parent is passed, so the caller has to delete what it gets.
 */
#pragma once

#include "app/about_screen.h"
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
#include "texts/credits_screen.h"
#include "texts/fan_club_screen.h"
#include "texts/game_info_screen.h"
#include "texts/startup_pictures_screen.h"

#include <functional>
#include <map>

using BuildScreen = std::function<QWidget*(const QString& gameFile)>;

// Every screen, as its opener creates it.
inline const std::map<QString, BuildScreen>& allScreens() {
    // Filling the map inside a lambda lets the loop below add to it before it becomes const.
    static const std::map<QString, BuildScreen> all = [] {
        // std::map sorts by key, so iteration does not follow the order written here. Builders of
        // screens that take no path ignore the argument. The injury remover takes a function
        // instead of a path; that function holds its own copy, as it may run after the builder's
        // argument is gone.
        std::map<QString, BuildScreen> built{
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
        // Each builder keeps a reference to its country, not a copy, so the elements of
        // countryScreens() must live as long as the map. emplace leaves an existing entry alone,
        // so a window name equal to a key already present would add nothing.
        for (const CountryScreen& country : countryScreens()) {
            built.emplace(country.window, [&country](const QString& path) {
                return new CountryEditor(country, path);
            });
        }
        return built;
    }();
    return all;
}
