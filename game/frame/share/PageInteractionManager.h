#pragma once
// The game's reports to the web page that hosts the browser build. Outside
// the browser build (no page bound) the hooks do nothing. The page is bound
// for as long as the engine that bound it lives. Main thread.

namespace platform {
class HostPage;
}

namespace Vornak {

class PageInteractionManager {
public:
    PageInteractionManager() = delete;

    // The match level finished loading: "OnLoadingCompleted".
    static void CallOnLoadingCompletedCallback();
    // A round started: "OnGameStart".
    static void CallOnGameStartCallback();
    // A round ended: "OnGameOver".
    static void CallOnGameOverCallback();

    // The browser build's page; none in the phone build.
    static void BindPage(platform::HostPage* page);
};

}  // namespace Vornak
