// The modem link: the one call's state and hang-up, the dialler and the inactivity hang-up.
#pragma once

#include "link/modem/modem_dialler.h"
#include "link/modem/modem_inactivity.h"
#include "link/modem/modem_state.h"
