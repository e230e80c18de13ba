#pragma once
// What the project's test COM server and the tests that drive it agree on: its names in the
// registry and in the build, and the environment variables through which a test tells an object
// what to play. Each object reads them when it is created.

// The ProgID of the real component, so that the engine finds the test server in its place.
inline constexpr wchar_t testServerProgId[] = L"dm.dmsoft";
inline constexpr wchar_t testServerClassId[] = L"{2FC0FA98-EF39-420C-A4F7-BC0FFA9C8F2D}";
// Built beside the test programs.
inline constexpr wchar_t testServerFileName[] = L"zandrel_test_com_server.dll";

// The scenario file that the simulated game plays; when unset, no game window ever appears.
inline constexpr wchar_t scenarioVariable[] = L"ZANDREL_TEST_SCENARIO";
// A file that receives the simulated game's event lines and one line per name looked up
// ("GetIDsOfNames FindPic").
inline constexpr wchar_t gameLogVariable[] = L"ZANDREL_TEST_GAME_LOG";
// A method that fails every call with an exception (DISP_E_EXCEPTION), as a broken component would.
inline constexpr wchar_t failingCallVariable[] = L"ZANDREL_TEST_FAILING_CALL";
// When set, every result the engine ignores (those of SetShowErrorMsg, SetMouseDelay, LockInput,
// MoveTo, LeftClick and UnBindWindow, GetClientSize's status, FindPic's x and y) comes back as text
// that no integer can be read from, as a component of another make may answer them.
inline constexpr wchar_t unreadableIgnoredResultsVariable[] = L"ZANDREL_TEST_UNREADABLE_IGNORED_RESULTS";
