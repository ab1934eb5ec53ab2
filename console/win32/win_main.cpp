// ZDS4_DLL_SAMPLE for Windows: the start-up sequence and the message loop.
// With --self-test it drives its own windows and exits with the number of failures.

#include "latin1.h"
#include "main_frame.h"
#include "res/resource.h"
#include "res/resources.h"
#include "self_test.h"
#include "settings.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

struct CommandLine {
    std::wstring file;  // the first argument that is not a flag
    bool selfTest = false;
    bool layoutOnly = false;  // --self-test=layout: the start-up window, the layout and the window rules only
};

CommandLine ParseCommandLine() {
    CommandLine parsed;
    int count = 0;
    if (wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            const std::wstring arg = args[i];
            if (arg == L"--self-test" || arg == L"--self-test=layout") {
                parsed.selfTest = true;
                parsed.layoutOnly = arg != L"--self-test";
            } else if (!arg.empty() && arg[0] != L'-' && arg[0] != L'/' && parsed.file.empty()) {
                parsed.file = arg;
            }
        }
        LocalFree(args);
    }
    return parsed;
}

int MessageLoop(HWND frame) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!main_frame::TranslateFrameMessage(frame, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // DPI awareness comes from the manifest, so that the program also starts on systems before Windows 10.
    // Common controls 6 (the manifest asks for them): tabs and the status bar.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const CommandLine args = ParseCommandLine();

    // Settings live under Software\Korveth\<application title>.
    settings::Load(Widen(res::loadString(AFX_IDS_APP_TITLE)));
    if (!main_frame::Register(instance)) {
        return 1;
    }
    HWND frame = main_frame::Create(instance);
    if (!frame) {
        return 1;
    }
    // No argument: one "Controller" window, with no chooser, since it is the only kind offered yet.
    const bool opened = args.file.empty() ? main_frame::NewDocument(frame, ChildKind::Controller) != nullptr
                                          : main_frame::OpenFile(frame, args.file) != nullptr;
    if (!opened) {
        DestroyWindow(frame);
        return 1;
    }
    ShowWindow(frame, args.selfTest ? SW_SHOWMAXIMIZED : show);
    UpdateWindow(frame);
    main_frame::OfferResultKind(frame);

    if (args.selfTest) {
        return RunSelfTest(frame, args.layoutOnly);
    }
    return MessageLoop(frame);
}
