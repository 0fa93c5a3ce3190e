/*
 * Lets wrapper tests run without a real display, window, shell or player. The fakes answer from
 * public fields that a test sets beforehand, and keep what they were told in journals and flags
 * that it reads afterwards. Free functions build the BMP files and invoke texts that movies and
 * forms take in. CFormRig joins it all: it writes a small program folder, reads the start-up
 * settings from there and makes the form over the fakes, so a test changes files and fields first
 * and calls Make or Start after that.
 */
#pragma once
// Fakes of the system around the main form: each records what it was asked, so tests
// read the form's effects as lists of plain words.
#include "core/text/Utf.h"
#include "tests/support/TempFiles.h"
#include "wrapper/src/Host.h"
#include "wrapper/src/MainForm.h"
#include "wrapper/src/StandInMovie.h"
#include "wrapper/src/StartUp.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wrapper::testing {

class CFakeDisplay : public IDisplay {
public:
    SModeSize Desktop{1920, 1080};
    std::vector<SModeSize> Modes{{1024, 768}, {1366, 768}, {1920, 1080}};
    std::set<std::pair<int, int>> Failing; // modes whose switch fails
    int Dpi = 96;
    int Taskbar = 0;
    std::vector<std::string> Journal;
    bool InMode = false;

    SModeSize GetDesktopSize() override { return Desktop; }
    std::vector<SModeSize> GetModes() override { return Modes; }
    int GetDotsPerInch() override { return Dpi; }
    int GetTaskbarHeight() override { return Taskbar; }
    bool Initialize(int width, int height, int bitCount) override
    {
        Journal.push_back("initialize " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                          std::to_string(bitCount));
        // A failed switch leaves InMode false even if an earlier one had succeeded, so a later
        // Finalize then records no "restore".
        InMode = !Failing.count({width, height});
        return InMode;
    }
    void Finalize() override
    {
        // Recorded only while a mode is set, so calling Finalize twice adds one "restore".
        if (InMode)
            Journal.push_back("restore");
        InMode = false;
    }
    bool Initialized() override { return InMode; }
};

// Keeps the client size and adds the frame to get the outer size; FrameWidth and FrameHeight are
// totals for both sides. Hidden and Shown are not undone by each other: each tells that its call
// came at least once, and the journal gives the order.
class CFakeWindow : public IFormWindow {
public:
    std::string Caption = "unset";
    int Width = 1024, Height = 768, X = 100, Y = 100;
    int FrameWidth = 0, FrameHeight = 0;
    bool Border = true, Topmost = false, Minimized = false, Hidden = false, Shown = false;
    // Empty by default, which leaves the question of covering the screen unanswered, as distinct
    // from true or false.
    std::optional<bool> Covers;
    std::vector<std::string> Journal;

    void SetCaption(const std::string& caption) override { Caption = caption; }
    int ClientWidth() override { return Width; }
    int ClientHeight() override { return Height; }
    void SetClientSize(int width, int height) override
    {
        Width = width;
        Height = height;
    }
    int Left() override { return X; }
    int Top() override { return Y; }
    int OuterWidth() override { return Width + FrameWidth; }
    int OuterHeight() override { return Height + FrameHeight; }
    void SetPosition(int left, int top) override
    {
        X = left;
        Y = top;
    }
    void SetBorder(bool single) override { Border = single; }
    bool HasBorder() override { return Border; }
    void SetTopmost(bool topmost) override { Topmost = topmost; }
    void BringToFront() override {}
    void SendToBack() override { Journal.push_back("to back"); }
    void Minimize() override
    {
        Minimized = true;
        Journal.push_back("minimize");
    }
    bool IsMinimized() override { return Minimized; }
    std::optional<bool> CoversScreen() override { return Covers; }
    void Restore() override { Minimized = false; }
    void Hide() override
    {
        Hidden = true;
        Journal.push_back("hide");
    }
    void Show() override
    {
        Shown = true;
        // Takes down size and position as they are at this moment, so a test can tell whether they
        // were set before the window was shown or after.
        Journal.push_back("show " + std::to_string(Width) + "x" + std::to_string(Height) + " at " + std::to_string(X) +
                          "," + std::to_string(Y));
    }
    void StorePlacement() override {}
    void RestorePlacement() override {}
};

class CFakeShell : public IShell {
public:
    std::string DataFolder;
    std::string DocumentsFolder;
    bool HasDocuments = true;
    unsigned CpuMhz = 3000;
    bool AnswerOk = false;
    bool WallpaperWorks = true;
    std::vector<std::string> Messages, Links, Wallpapers, Journal;
    // -1 stands until ExitProcess is called.
    int ExitCode = -1;
    bool ScreenSaverInhibited = false;

    std::function<void()> OnMessage; // runs while a message is up, as a modal box lets events in

    void ShowMessage(const std::string& text) override
    {
        Messages.push_back(text);
        // The text is already recorded when the hook runs, so the hook can look at it. AskOkCancel
        // does not run the hook.
        if (OnMessage)
            OnMessage();
    }
    bool AskOkCancel(const std::string& text) override
    {
        Messages.push_back(text);
        return AnswerOk;
    }
    bool OpenLink(const std::string& link) override
    {
        // Written before the scheme is checked: Journal has each attempt, Links only the accepted
        // ones.
        Journal.push_back("open " + link);
        if (link.rfind("http:", 0) != 0 && link.rfind("https:", 0) != 0)
            return false;
        Links.push_back(link);
        return true;
    }
    bool SetWallpaper(const std::string& path, const std::string& layout) override
    {
        Wallpapers.push_back(path + " " + layout);
        return WallpaperWorks;
    }
    bool GetDocumentsFolder(std::string& folder) override
    {
        // The path is filled in even when the answer is that there is no such folder, so a caller
        // has to go by the result.
        folder = DocumentsFolder;
        return HasDocuments;
    }
    bool GetUserDataFolder(std::string& folder) override
    {
        folder = DataFolder;
        return true;
    }
    void InhibitScreenSaver(bool inhibit) override { ScreenSaverInhibited = inhibit; }
    unsigned MeasureCpuMhz() override { return CpuMhz; }
    // Unlike a real exit this returns, so the code behind the call goes on running in a test.
    void ExitProcess(int code) override
    {
        Journal.push_back("exit " + std::to_string(code));
        ExitCode = code;
    }
};

class CRecordingCanvas : public IMovieCanvas {
public:
    void FillRect(int x, int y, int width, int height, uint32_t argb) override
    {
        // The alpha byte is masked off and the rest written in decimal: 0xFF000010 ends as "16".
        Rects.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                        std::to_string(height) + " " + std::to_string(argb & 0xFFFFFF));
    }
    void DrawPicture(int x, int y, const SMoviePicture& picture) override
    {
        // The first pixel stands for the whole picture, so test pictures should be of one colour,
        // and an empty Argb must not be passed.
        Pictures.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(picture.Width) + "x" +
                           std::to_string(picture.Height) + " " + std::to_string(picture.Argb[0] & 0xFFFFFF));
    }
    std::vector<std::string> Rects;
    std::vector<std::string> Pictures;
};

inline void Put32(std::string& out, uint32_t value)
{
    // Lowest byte first, as BMP fields are stored: 54 becomes 36 00 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift);
}

// A BMP file as the picture tool writes one; every pixel the given BGR(A) bytes.
inline std::string MakeBmp(int width, int height, int bits, const std::string& pixel, uint32_t compression = 0)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 3 bytes take 12 instead of 9, while 4
    // pixels take 12 exactly.
    const size_t rowSize = (static_cast<size_t>(width) * (bits / 8) + 3) & ~size_t{3};
    std::string out = "BM";
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height goes in as its two's complement, which marks rows stored from the top
    // down.
    Put32(out, static_cast<uint32_t>(height));
    // The braces make a string of the two bytes 1 and 0, the number of planes; with parentheses it
    // would be a single zero byte. The bit count follows, also in two bytes.
    out += std::string{1, 0} + static_cast<char>(bits) + '\0';
    Put32(out, compression);
    // 34 bytes are written so far; the other header fields stay zero up to the pixels at 54.
    out.resize(54, '\0');
    for (int row = 0; row < std::abs(height); ++row) {
        std::string line;
        for (int x = 0; x < width; ++x)
            line += pixel;
        // Fills the row up with zeros, and also cuts it when the given pixel is longer than the
        // bit count calls for.
        line.resize(rowSize, '\0');
        out += line;
    }
    return out;
}

inline std::string Invoke(const std::string& name, const std::string& argument)
{
    // Nothing is escaped here; a caller whose argument must be valid XML escapes it first.
    return "<invoke name=\"" + name + "\"><arguments><string>" + argument + "</string></arguments></invoke>";
}

// A request of the movie carrying one command, escaped as the movie sends it.
inline std::string Command(const std::string& escapedElement)
{
    return "<invoke name=\"command\" returntype=\"xml\"><arguments><string>" + escapedElement +
           "</string></arguments></invoke>";
}

// The main form over fakes, in a program folder and a data folder of its own.
class CFormRig {
public:
    // Lays down a configuration and, unless told otherwise, the shortest movie the player accepts.
    // The form is not made yet, so a test can still replace either file or set the fakes.
    explicit CFormRig(bool withMovie = true)
    {
        Shell.DataFolder = (Folder / "data_home").string();
        Shell.DocumentsFolder = (Folder / "Documents").string();
        ProgramFolder = (Folder / "program").string();
        kt::test::WriteDiskFile(Folder / "program" / "CONFIG" / "application.ini", "SaveDir=Game\r\ntitle=The Title\r\n");
        if (withMovie)
            kt::test::WriteDiskFile(Folder / "program" / "data", "#stand-in movie\nend\n");
    }

    // Reads the switches and the configuration, then makes the form.
    TfrmMain& Make(const std::vector<std::string>& switches = {})
    {
        // Both readers fill the same StartUp, which the form then receives, so changes to the
        // files after this point do not reach it.
        ReadSwitches(switches, StartUp);
        ReadConfiguration(ProgramFolder, StartUp);
        Form = std::make_unique<TfrmMain>(StartUp, Movie, Display, Window, Shell);
        return *Form;
    }
    TfrmMain& Start(const std::vector<std::string>& switches = {})
    {
        Make(switches);
        Form->FormCreate();
        Form->FormShow();
        return *Form;
    }

    // The calls the movie received since the last look, as name and argument.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // Starts where the last look ended, so each call is returned once. One that cannot be
        // split still adds an entry, which keeps the count right.
        for (size_t i = m_Seen; i < Movie.Calls().size(); ++i) {
            std::string name, argument;
            CStandInMovie::SplitInvoke(Movie.Calls()[i], name, argument);
            calls.push_back(name + " " + argument);
        }
        m_Seen = Movie.Calls().size();
        return calls;
    }
    void Send(const std::string& request)
    {
        // Needs Make or Start before it: Form is null until then.
        Form->OnFlashCall(kt::core::Utf8ToWide(request));
    }
    // Fits the "SaveDir=Game" written by the constructor; a test that writes another name cannot
    // use it.
    std::string SaveFolder() const { return (Folder / "data_home" / "Pelbrook" / "Game" / "SAVE").string() + "/"; }

    kt::test::CTempFolder Folder{"kt_wrapper"};
    std::string ProgramFolder;
    SStartUp StartUp;
    CStandInMovie Movie;
    CFakeDisplay Display;
    CFakeWindow Window;
    CFakeShell Shell;
    // Declared after the fakes and StartUp it is made over, so it is destroyed while they still
    // exist.
    std::unique_ptr<TfrmMain> Form;

private:
    size_t m_Seen = 0;
};

} // namespace wrapper::testing
