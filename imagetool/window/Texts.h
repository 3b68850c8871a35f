// Constant texts of the image transfer tool, defined once for the whole tool.
// The version texts are in Version.h, made from the project version.
#pragma once

namespace luma::imagetool::text {

// Every constant is an inline constexpr pointer to a string literal, so all translation units that
// include this header share one definition of each.
inline constexpr const char *kModelName = "LUMA-K90";
inline constexpr const char *kSettingsSuffix = ".settings";
inline constexpr const char *kSettingsFolder = "Veltran/LUMA-K90";
inline constexpr const char *kSettingsAppName = "LUMA-K90_ImageTransferTool";
inline constexpr const char *kLibrarySubFolder = "Application Support";
inline constexpr const char *kLastFileKey = "dir";
inline constexpr const char *kApplicationName = "LUMA-K90 ImageTransferTool";
inline constexpr const char *kCopyrightLine = "Copyright (c) Veltran. All rights reserved.";
inline constexpr const char *kDropHint = "Drop an image file here.";
inline constexpr const char *kTransferring = "Transferring image...";
inline constexpr const char *kTransferSucceeded = "Transfer success.";
inline constexpr const char *kDeleting = "Deleting...";
inline constexpr const char *kDeleteSucceeded = "File deleted.";
inline constexpr const char *kDeleteTitle = "Delete picture";
inline constexpr const char *kDeleteQuestion = "Delete the image saved to the hardware?";
inline constexpr const char *kChooserTitle = "Choose an image file.";
// Error texts begin with "Error :" and break into lines with \n; this one names the four accepted
// formats BMP, JPG, PNG and GIF.
inline constexpr const char *kUnsupportedFile =
    "Error :\nUnsupported file format.\n\nSupported formats:\nBMP, JPG, PNG, GIF.";
// ToolSession::fileDropped shows this in red when the drop rules answer RefuseSeveral.
inline constexpr const char *kOneFileAtATime =
    "Error :\nOne picture at a time:\ndrop a single file.";
inline constexpr const char *kUnreadableFile = "Error :\nFailed to open the file.";
inline constexpr const char *kFileTooLarge = "Error :\nFile size is too large.";
// Unlike the file errors above, the two failure texts that follow these connection texts carry no
// "Error :" lead.
inline constexpr const char *kConnected = "Controller connected";
inline constexpr const char *kNotConnected = "No controller";
inline constexpr const char *kTransferFailed = "Transfer failed.";
inline constexpr const char *kDeleteFailed = "Delete failed.";

}  // namespace luma::imagetool::text
