"""The simulated Zorvek3's register map: the base meter on a 230/400 V network, with its
expansion modules in slots X1 to X4 and modules XK10 to XK13, for zorvek1_meter.py
--model zorvek3. The interface is the one of zorvek1_register_map.py:

    build_stores() -> {"holding": dict, "input": dict}   register address -> 16-bit value
    write_space(address) -> "holding" | "input"          where a write of 6 or 16 lands
    PASSWORD_REGISTER                       the user password command 14 must carry (input)
    apply_clear(stores, code) -> None       what command 14 clears, by code
    file_record(stores, file_number, record_number, length, mode) -> list[int] | None
    on_coil_write(stores, coil, on) -> None coil c drives bit c of input register 1287

Holding and input registers are two spaces, as in the Zorvek1 map. Every module area holds
words made from its own address, so each slot and each module serves other values than
its neighbours and a command that reads one slot too far, or another module's area, gets
other bytes. The slot states are chosen so that no two slots read alike. The values also
differ from the Zorvek1 map's, so a test that reads the wrong map fails too.

Tests read the expected values from build_stores() rather than repeating them.
"""

import struct

PASSWORD_REGISTER = 2050
USER_PASSWORD = 4321

RECORD_COUNT_REGISTER = 1756
STORED_RECORDS = 30
LOGGER_FILES = (4, 5)

INPUT_STATES_REGISTER = 1286
OUTPUT_STATES_REGISTER = 1287
# Inputs: slot X1 bits 0-3 = 0011, X2 bits 4-7 = 1100, X3 bits 8-11 = 0101, X4 = 1010.
INPUT_STATES = 0xA5C3
# Outputs: base DO1 on; X1 (0, 1), X2 (1, 0), X3 (1, 1), X4 (0, 0) in bits 2n, 2n+1.
OUTPUT_STATES = 0x00D9

HOLDING = "holding"
INPUT = "input"

# Settings the meter reads back through function 4: writes to them land in the input
# space (start, count). The input setup of the slots (2236-2243) is read with function 3
# and stays in the holding space.
_INPUT_SETTINGS = [(496, 4), (2050, 22), (2144, 64), (2248, 4), (2252, 18), (2270, 72),
                   (2342, 228)]

_HOUR_COUNTER_ITEMS = (9, 10, 20, 21)
_CLEARS = {
    2: [(HOLDING, 286, 44)],                 # maximum demand
    3: [(HOLDING, 178, 108)],                # maximum and minimum values
    5: [(INPUT, 1320, 32)],                  # pulse counters of the slots
    7: [(INPUT, RECORD_COUNT_REGISTER, 1)],  # logger memory
}


def write_space(address):
    for first, count in _INPUT_SETTINGS:
        if first <= address < first + count:
            return INPUT
    return HOLDING


def _float_words(value):
    return list(struct.unpack(">HH", struct.pack(">f", value)))


def _int32_words(value):
    return list(struct.unpack(">HH", struct.pack(">i", value)))


def _word(high, low):
    return ((high & 0xFF) << 8) | (low & 0xFF)


def _mix(address):
    """A word of its own for every address: 40503 is odd, so the map is one to one."""
    return (address * 40503 + 0x9E37) & 0xFFFF


def _put(store, first, words):
    for i, word in enumerate(words):
        store[first + i] = word & 0xFFFF


def _put_floats(store, first, values):
    for i, value in enumerate(values):
        _put(store, first + 2 * i, _float_words(value))


def _put_mixed(store, first, count):
    _put(store, first, [_mix(first + i) for i in range(count)])


def _instantaneous():
    phase_v = [231.7, 230.2, 232.4]
    line_v = [400.3, 401.1, 399.2]
    currents = [18.6, 17.9, 19.3]
    neutral = [1.4]
    p = [3950.5, 3790.25, 4120.75]
    q = [1480.5, 1522.0, 1390.25]
    s = [4309.6, 4120.6, 4485.3]
    pf = [0.9167, 0.9198, 0.9187]
    return (phase_v + line_v + currents + neutral + p + [sum(p)] + q + [sum(q)] + s + [sum(s)]
            + pf + [-0.9181] + [50.02, 231.43, 400.2, 18.6])


def _build_base(holding, inputs):
    instant = _instantaneous()
    _put_floats(inputs, 6, instant)
    _put_floats(inputs, 66, [2210.5, -75.25, 812.0, 2344.75])  # virtual meter energies
    _put(inputs, 528, [310, 295, 330, 1210, 1150, 1330, 240, 225, 250, 890, 860, 910,
                       150, 140, 160, 520, 505, 540])
    _put(inputs, 2048, [0x0001 | 0x0040 | 0x0800, 0x1003])  # connected modules
    for group, (base, seconds) in enumerate([(61234.5, 30412345), (2345.25, 712345)]):
        counters = [base * f for f in (1.0, 0.44, 1.09, 0.03, 0.004, 0.31, 0.05, 1.15, 0.88)]
        _put_floats(holding, 66 + 22 * group, counters)
        _put(holding, 66 + 22 * group + 18, _int32_words(seconds))
        _put(holding, 66 + 22 * group + 20, _int32_words(seconds // 3 + 17))
    _put_floats(holding, 110, [1500.5 + 37.25 * i for i in range(34)])
    maxmin = []
    for value in instant[:27]:
        maxmin += [value * 1.08, value * 0.91]
    _put_floats(holding, 178, maxmin)
    _put_floats(holding, 286, [14.5 + 0.75 * i for i in range(22)])
    _put_floats(holding, 336, [21.5 + 1.25 * i for i in range(34)])
    _put_floats(holding, 404, [4.75 + 0.5 * i for i in range(34)])
    _put(holding, 512, [v & 0xFFFF for v in (14, 11, 17, -5, 6, 8, 232, 230, 233, 231, -2,
                                             1015, 990, 1006, 21)])
    for row in range(6):
        _put(holding, 546 + 62 * row, [1000 - 7 * row if order == 1 else 500 // order + 11 * row
                                       for order in range(1, 63)])
    _put(holding, 2080, [1200 + 9 * i for i in range(32)])
    _put(holding, 2112, [31 + 3 * i for i in range(32)])
    _put(holding, 2224, [0x0102, 15, 0x8000, 2])  # maximum demand settings


def _build_configuration(inputs):
    inputs[PASSWORD_REGISTER] = USER_PASSWORD
    _put(inputs, 2051, [_word(2, 1), _word(1, 0), _word(0, 10), _word(5, 4), _word(0, 2),
                        0, 0, _word(3, 0), 0])
    _put(inputs, 2060, _int32_words(400) + _int32_words(110) + [5, 100])
    _put(inputs, 2066, [2, 5, 12, 15, 27, 28])
    _put(inputs, 496, [_word(21, 6), _word(14, 9), _word(30, 45), _word(0, 1)])  # clock
    # DO1 and DO2 images of the base meter's outputs.
    _put(inputs, 2252, [2, 51, 0] + _int32_words(2540) + _int32_words(2060) + [25, 7])
    _put(inputs, 2261, [3, 2, 0, 0, 500, 0, 0, 0, 0])
    _put(inputs, 1888, [_word(ord(a), ord(b)) for a, b in zip(*[iter("ZK3 3.07 " + "-" * 71)] * 2)])
    inputs[RECORD_COUNT_REGISTER] = STORED_RECORDS


def _build_modules(holding, inputs):
    inputs[INPUT_STATES_REGISTER] = INPUT_STATES
    inputs[OUTPUT_STATES_REGISTER] = OUTPUT_STATES
    _put_mixed(inputs, 1288, 64)    # XK5, XK2, XK3, XK4 values and the pulse counters
    _put_mixed(inputs, 2144, 64)    # XK5 setup
    _put_mixed(holding, 2236, 8)    # input setup of the slots
    _put_mixed(inputs, 2248, 4)     # XK4 setup
    _put_mixed(inputs, 2270, 72)    # output setup of the slots
    _put(inputs, 2342, [_word(10, 0), _word(3, 77), _word(255, 255), _word(254, 0)])
    _put_mixed(inputs, 2346, 9)     # the rest of XK11
    _put_mixed(inputs, 2355, 85)    # XK12 (its first register is XK10's)
    _put_mixed(inputs, 2440, 130)   # XK13


def build_stores():
    """Fresh register spaces with every block filled."""
    holding, inputs = {}, {}
    _build_base(holding, inputs)
    _build_configuration(inputs)
    _build_modules(holding, inputs)
    return {HOLDING: holding, INPUT: inputs}


def apply_clear(stores, code):
    """Clears what command 14's code names; codes the meter does not know clear nothing."""
    if code in (1, 6):
        for item in range(22):
            if (item in _HOUR_COUNTER_ITEMS) == (code == 6):
                _put(stores[HOLDING], 66 + 2 * item, [0, 0])
        return
    for space, start, length in _CLEARS.get(code, []):
        _put(stores[space], start, [0] * length)


def _historic_record(file_number, record_number):
    words = [_word(21, 6), _word(1 + record_number % 28, 8), _word(15, 0)]
    words += [(file_number * 1000 + record_number * 10 + i) & 0xFFFF for i in range(35)]
    return words


def file_record(stores, file_number, record_number, length, mode):
    """Historic records of files 4 and 5, addressed by number, cut or padded to the
    requested length; the files differ, so a reader that ignores the file number fails."""
    del mode
    if file_number not in LOGGER_FILES or length < 1:
        return None
    if record_number >= stores[INPUT].get(RECORD_COUNT_REGISTER, 0):
        return None
    return (_historic_record(file_number, record_number) + [0] * length)[:length]


def on_coil_write(stores, coil, on):
    """Coils 0 and 1 are the base meter's outputs, coils 2n and 2n+1 the outputs of the
    module in slot n: each drives bit `coil` of input register 1287."""
    if not 0 <= coil <= 9:
        return
    store = stores[INPUT]
    states = store.get(OUTPUT_STATES_REGISTER, 0)
    bit = 1 << coil
    store[OUTPUT_STATES_REGISTER] = (states | bit) if on else (states & ~bit & 0xFFFF)
