// The dialogs start-up shows, handed to the application: "Target Settings", "Select
// target chip" and "Security ID checking". The program installs them where it can make
// windows; start-up without them takes the profile's settings.
#pragma once

void InstallStartupDialogs();
