/*
 * Supplies the fixed strings that Main's methods pass to trace as the first argument, so every
 * line in the trace names the operation that wrote it. One macro builds all the strings at compile
 * time and is undefined again at the end, which leaves just the constants visible to files that
 * include this header. The number inside a tag does not identify an operation by itself, because
 * several numbers occur twice with different names. Search the trace for the complete tag, or for
 * the name after "Main.".
 */
#pragma once
// Trace tags of Main's operations: "40.", the operation's number, " Main_package Main."
// and its name.

namespace mivra::tags {

// Both arguments are turned into text and joined with the neighbouring literals, so (2, go)
// becomes "40.2 Main_package Main.go". The name is not looked up as an identifier: renaming a
// method neither breaks the build nor changes its tag, so the tag has to be edited by hand.
#define MIVRA_MAIN_TAG(number, name) "40." #number " Main_package Main." #name

// Being inline, each constant is one shared object in the whole program, however many source files
// include the header.
inline constexpr const char* kGo = MIVRA_MAIN_TAG(2, go);
inline constexpr const char* kConstructor = MIVRA_MAIN_TAG(3, Main);
inline constexpr const char* kSetupRemoteConfig = MIVRA_MAIN_TAG(4, setupRemoteConfig);
// Written by the error listener in setupRemoteConfig, not by fetch_errorHandler itself. A
// successful fetch also passes through that method but leaves no line with this tag.
inline constexpr const char* kFetchError = MIVRA_MAIN_TAG(5, fetch_errorHandler);
inline constexpr const char* kMainContinue = MIVRA_MAIN_TAG(6, main_continue);
inline constexpr const char* kTestPermissionOS = MIVRA_MAIN_TAG(7, testPermissionOS);
inline constexpr const char* kHandleSender = MIVRA_MAIN_TAG(8, handleSender);
inline constexpr const char* kOnEnteringFrame = MIVRA_MAIN_TAG(9, onEnteringFrame);
inline constexpr const char* kGenerateVersionTrace = MIVRA_MAIN_TAG(10, generateVersionTrace);
inline constexpr const char* kOnDeactivate = MIVRA_MAIN_TAG(11, onDeactivate);
inline constexpr const char* kOnActivate = MIVRA_MAIN_TAG(12, onActivate);
inline constexpr const char* kKeyDown = MIVRA_MAIN_TAG(13, keyDown);
inline constexpr const char* kStopAppend = MIVRA_MAIN_TAG(14, stopAppend);
inline constexpr const char* kDownExit = MIVRA_MAIN_TAG(15, downExit);
inline constexpr const char* kOnExiting = MIVRA_MAIN_TAG(16, onExiting);
inline constexpr const char* kBTerror = MIVRA_MAIN_TAG(17, _BTerror_mcHandler);
// Shared by the many word actions in main_words_run.cpp, so the text after the tag tells which
// word was handled.
inline constexpr const char* kInterpret = MIVRA_MAIN_TAG(20, interpretStringEvent);
inline constexpr const char* kErrorHandler = MIVRA_MAIN_TAG(37, errorHandler);
inline constexpr const char* kWriteError = MIVRA_MAIN_TAG(38, writeError);
inline constexpr const char* kAllButtonsInvisible = MIVRA_MAIN_TAG(47, allButtonsInvisible);
inline constexpr const char* kAllButtonsVisible = MIVRA_MAIN_TAG(49, allButtonsVisible);
inline constexpr const char* kWelcheSeite = MIVRA_MAIN_TAG(53, welcheSeite);
inline constexpr const char* kGetIconNameFromPrnr = MIVRA_MAIN_TAG(54, getIconNameFromPrnr);
inline constexpr const char* kGalleryVisibleTrue = MIVRA_MAIN_TAG(55, galleryVisibleTrue);
inline constexpr const char* kNewNavyVisibleTrue = MIVRA_MAIN_TAG(56, newNavyVisibleTrue);
inline constexpr const char* kSetSeite2BestaetigtTrue = MIVRA_MAIN_TAG(59, setSeite2BestaetigtTrue);
inline constexpr const char* kScanVisibleTrue = MIVRA_MAIN_TAG(62, scanVisibleTrue);
inline constexpr const char* kHandleSignalSender = MIVRA_MAIN_TAG(73, handleSignalSender);
// Marks errors that reach Main as bubbling events; the listener writes this line before it calls
// errorHandler, which has its own tag, 37.
inline constexpr const char* kErrorHandlerEv = MIVRA_MAIN_TAG(81, errorHandlerEv);

// Shares number 11 with onDeactivate above, so the name is what separates the two in a trace.
inline constexpr const char* kMoveGalleryToSeite = MIVRA_MAIN_TAG(11, moveGalleryToSeite);
inline constexpr const char* kSetAllButtonsDauer = MIVRA_MAIN_TAG(36, setAllButtonsDauer);
inline constexpr const char* kInterpretDataEvent = MIVRA_MAIN_TAG(32, interpretDataEvent);
inline constexpr const char* kMcClicked = MIVRA_MAIN_TAG(39, mc_clicked);
inline constexpr const char* kStarteProgramm = MIVRA_MAIN_TAG(40, starteProgramm);
inline constexpr const char* kButEnableClick = MIVRA_MAIN_TAG(46, butEnableClick);
inline constexpr const char* kAllButtonsClickable = MIVRA_MAIN_TAG(51, allButtonsClickable);
inline constexpr const char* kAllButtonsAddEventHandler = MIVRA_MAIN_TAG(52, allButtonsAddEventHandler);
inline constexpr const char* kBackToNewNavy = MIVRA_MAIN_TAG(64, _backToNewNavy);
inline constexpr const char* kStartProgrammTimerHandler = MIVRA_MAIN_TAG(69, startProgrammTimerHandler);
// The underscore belongs to the operation's name: this is _starteProgramm with number 70, a
// different entry from starteProgramm with number 40.
inline constexpr const char* k_StarteProgramm = MIVRA_MAIN_TAG(70, _starteProgramm);
inline constexpr const char* kStopProgrammHandler = MIVRA_MAIN_TAG(82, stopProgrammHandler);
inline constexpr const char* k_StopProgramm = MIVRA_MAIN_TAG(83, _stopProgramm);
inline constexpr const char* kProgrammEndeOK = MIVRA_MAIN_TAG(84, programmEndeOK);
inline constexpr const char* kIsBatteryLoading = MIVRA_MAIN_TAG(85, isBatteryLoading);
inline constexpr const char* kAktualisiereGUI = MIVRA_MAIN_TAG(86, aktualisiereGUI);


// The menu, paging and poll, and the app link.
inline constexpr const char* kSwipe = MIVRA_MAIN_TAG(6, fl_SwipeToGoToNextPreviousFrame);
// Numbers in this group also repeat earlier ones: 7 is testPermissionOS above and slideLeft here.
inline constexpr const char* kSlideLeft = MIVRA_MAIN_TAG(7, slideLeft);
inline constexpr const char* kSlideRight = MIVRA_MAIN_TAG(8, slideRight);
inline constexpr const char* kMoveGalleryLeft = MIVRA_MAIN_TAG(9, moveGalleryLeft);
inline constexpr const char* kMoveGalleryRight = MIVRA_MAIN_TAG(10, moveGalleryRight);
inline constexpr const char* kUpdateRssi = MIVRA_MAIN_TAG(12, updateRssihandler);
inline constexpr const char* kDoBtLeService = MIVRA_MAIN_TAG(14, doBtLeService);
inline constexpr const char* kSecondFixRow = MIVRA_MAIN_TAG(79, Second_fixRowClickedVisibilities);
// The constant is shorter than the text it stands for; the trace shows backToNewNavi_mcHandler.
inline constexpr const char* kBackHandler = MIVRA_MAIN_TAG(5, backToNewNavi_mcHandler);
inline constexpr const char* kReScanBut = MIVRA_MAIN_TAG(3, reScanBut_mcHandler);
inline constexpr const char* kRescanBT = MIVRA_MAIN_TAG(4, rescanBT);
inline constexpr const char* kHabenMivra = MIVRA_MAIN_TAG(75, habenMivraHandler);
inline constexpr const char* kInteressiert = MIVRA_MAIN_TAG(76, interessiertMivraHandler);
inline constexpr const char* kOnInvoke = MIVRA_MAIN_TAG(71, onInvoke);
inline constexpr const char* kCheckStart = MIVRA_MAIN_TAG(78, checkStartMitParameter);

#undef MIVRA_MAIN_TAG

}  // namespace mivra::tags
