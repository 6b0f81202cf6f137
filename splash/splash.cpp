#include "splash/splash.h"

#include <algorithm>
#include <fstream>

#include "platform/file_system.h"
#include "platform/platform.h"

namespace vetlan {

namespace {

// A button pressed or released ends the wait; the pointer moving does not.
bool endsWait(const Event& e) { return (e.kind & evMouse) != 0 && e.kind != evMouseMove; }

}  // namespace

Splash::Splash(Platform& platform, SplashFiles files) : platform_(platform), files_(std::move(files)) {}

int Splash::main() {
    if (!setGraphicsMode()) return kExitNoScreen;
    platform_.events().hideMouse();
    readDacBlock(screenPalette_);
    blackPalette_.fill(0);
    setDacBlock(blackPalette_);

    showPicture();  // a picture that cannot be shown leaves the screen black, which is all

    writeDisplayMemory(std::vector<std::uint8_t>(kPictureBytes, 0));
    setDacBlock(screenPalette_);
    dropWaitingKeys();
    setTextMode();
    return kExitOk;
}

int Splash::showPicture() {
    if (int error = loadRecord(files_.paletteName, kPaletteBytes, picturePalette_.data()); error != kShown)
        return error;
    std::vector<std::uint8_t> picture(kPictureBytes);
    if (int error = loadRecord(files_.pictureName, kPictureBytes, picture.data()); error != kShown) return error;
    // The palette is still black, so the picture arrives unseen.
    writeDisplayMemory(picture);

    for (int level = 0; level <= kFullLevel; ++level) fadeTo(level);
    waitForKeyOrButton();
    for (int level = kFullLevel; level >= 0; --level) fadeTo(level);
    return kShown;
}

void Splash::fadeTo(int level) {
    auto cap = static_cast<std::uint8_t>(std::clamp(level, 0, kFullLevel));
    std::transform(picturePalette_.begin(), picturePalette_.end(), fadePalette_.begin(),
                   [cap](std::uint8_t component) { return std::min(component, cap); });
    setDacBlock(fadePalette_);
    platform_.presenter().present(platform_.graphics());
    // The screen the picture was made for changed its palette once a display
    // refresh, so a fade took about a second; nobody watches a headless one.
    if (!platform_.headless()) platform_.delay(kRefreshMs);
    if (fadeObserver_) fadeObserver_(level);
}

void Splash::setDacBlock(const Palette& palette) { platform_.graphics().setDacBlock(0, 256, palette.data()); }

void Splash::readDacBlock(Palette& palette) const { platform_.graphics().readDacBlock(0, 256, palette.data()); }

bool Splash::setGraphicsMode() { return platform_.graphics().setVideoMode({kWidth, kHeight, 256}); }

// Text mode has no screen of ours: the window goes away.
void Splash::setTextMode() { platform_.graphics().closeGraph(); }

// Reads the first `bytes` of the file; anything after them is not the record and
// stays unread.
int Splash::loadRecord(const std::string& name, std::size_t bytes, std::uint8_t* out) const {
    std::string found = findDataFile(name);
    if (found.empty()) return kFileNotFound;
    std::ifstream in(systemPath(found), std::ios::binary);
    if (!in) return kFileNotFound;
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
    return static_cast<std::size_t>(in.gcount()) == bytes ? kShown : kReadError;
}

void Splash::writeDisplayMemory(const std::vector<std::uint8_t>& bytes) {
    Image screen{kWidth, kHeight, 0, bytes};
    platform_.graphics().putImage(0, 0, screen, PutMode::copy);
}

// A waiting key ends the wait but stays in the buffer; main drops it with the rest.
void Splash::waitForKeyOrButton() {
    EventSource& events = platform_.events();
    for (;;) {
        Event e;
        bool gotMouse = events.getMouseEvent(e);
        if (gotMouse && endsWait(e)) return;
        if (events.keyPressed()) return;
        // Nothing can arrive any more (the script is over): waiting longer would hang.
        if (events.ended()) return;
        if (!gotMouse) events.waitForInput();
    }
}

void Splash::dropWaitingKeys() {
    EventSource& events = platform_.events();
    Event e;
    while (events.keyPressed()) events.getKeyEvent(e);
}

}  // namespace vetlan
