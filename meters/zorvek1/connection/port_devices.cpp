/*
 * Relabels each entry of a port list with its COM number and the device the serial layer names for
 * it.
 */
#include "meters/zorvek1/connection/port_devices.h"

#include <string>

#include "platform/serial/serial.h"
#include "platform/ui/ui.h"

void ShowPortDevices(int panel, int control) {
  int items = 0;
  GetNumListItems(panel, control, &items);
  for (int i = 0; i < items; ++i) {
    int port = 0;
    GetValueFromIndex(panel, control, i, &port);
    // Entries outside 1 to 98 keep their own label.
    if (port < 1 || port >= 99) continue;  // 99 and above: the TCP link
    std::string label = "COM" + std::to_string(port) + " (" + ComPortDevice(port) + ")";
    // The entry keeps the port as its value, so picking "COM3 (…)" still yields 3.
    ReplaceListItem(panel, control, i, label.c_str(), port);
  }
}
