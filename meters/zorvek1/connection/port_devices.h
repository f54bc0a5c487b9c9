// The port selector shows each COM number with the device it opens.
#pragma once

void ShowPortDevices(int panel, int control);
