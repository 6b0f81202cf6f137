#pragma once
// The picture program's whole run: the 320x200 screen with 256 colours, the
// picture and its palette from TROV.SCR and TROV.PAL, a fade in from black on the
// DAC, a wait for a key or a mouse button, the fade out and back to text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vetlan {

class Platform;

// The files the picture comes from, looked for in the current directory first and
// then in the program's own directory, without regard to case.
struct SplashFiles {
    std::string paletteName = "TROV.PAL";
    std::string pictureName = "TROV.SCR";
};

class Splash {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    static constexpr std::size_t kPaletteBytes = 768;  // 256 entries of red, green, blue, 0..63 each
    static constexpr std::size_t kPictureBytes = static_cast<std::size_t>(kWidth) * kHeight;
    static constexpr int kFullLevel = 63;
    static constexpr int kRefreshMs = 16;  // one display refresh: what each fade step lasts in a window

    // What showPicture returns, numbered as the old system's file errors.
    static constexpr int kShown = 0;
    static constexpr int kFileNotFound = 2;
    static constexpr int kReadError = 100;  // the file ends before its record does

    // Exit codes of main.
    static constexpr int kExitOk = 0;
    static constexpr int kExitNoScreen = 1;

    using Palette = std::array<std::uint8_t, kPaletteBytes>;
    // Told the level after each fade step has reached the DAC (tests watch the fade).
    using FadeObserver = std::function<void(int level)>;

    explicit Splash(Platform& platform, SplashFiles files = {});

    // The program: graphics, picture, restore, text mode. kExitOk also when the
    // files are missing or short; kExitNoScreen when the screen cannot be opened.
    int main();
    // Loads the palette and the picture, fades in, waits, fades out; 0 when shown,
    // else the error of the file that failed (nothing is shown then).
    int showPicture();
    // Shows every palette component capped at `level` (0..63).
    void fadeTo(int level);

    void setDacBlock(const Palette& palette);
    void readDacBlock(Palette& palette) const;
    bool setGraphicsMode();
    void setTextMode();

    void setFadeObserver(FadeObserver observer) { fadeObserver_ = std::move(observer); }

private:
    int loadRecord(const std::string& name, std::size_t bytes, std::uint8_t* out) const;
    void writeDisplayMemory(const std::vector<std::uint8_t>& bytes);
    void waitForKeyOrButton();
    void dropWaitingKeys();

    Platform& platform_;
    SplashFiles files_;
    Palette screenPalette_{};
    Palette blackPalette_{};
    Palette picturePalette_{};
    Palette fadePalette_{};
    FadeObserver fadeObserver_;
};

}  // namespace vetlan
