"""The simulated Zorvek1's register map: what a meter on a three-phase 230/400 V network
with a moderate, slightly inductive load would hold in every block the program reads.

The meter has two register spaces, as a real one does: input registers (function 4) and
holding registers (function 3). They are kept apart and hold different values where both
have a register of the same number, so a command that reads with the wrong function gets
other values or an exception, never the right ones. The settings the meter reads back
through function 4 (basic configuration, relays, Ethernet module) are written with
function 16 into the input space; every other write lands in the holding space. The meter
server (zorvek1_meter.py) imports this module:

    build_stores() -> {"holding": dict, "input": dict}   register address -> 16-bit value
    write_space(address) -> "holding" | "input"          where a write of 6 or 16 lands
    PASSWORD_REGISTER                       the user password command 14 must carry (input)
    apply_clear(stores, code) -> None       what command 14 clears, by code
    file_record(stores, file_number, record_number, length, mode) -> list[int] | None
                                            one file record of function 20 ("historic" or
                                            "load_curve"); None when there is no such record
    on_coil_write(stores, coil, on) -> None coils 0 and 1 drive the relay outputs

Tests read the expected values from build_stores() rather than repeating them.
"""

import math
import struct

PASSWORD_REGISTER = 2050
USER_PASSWORD = 1234

LOGGER_FILE = 4
RECORD_COUNT_REGISTER = 1756
STORED_RECORDS = 300
HISTORIC_REGISTERS = 38
LOAD_CURVE_REGISTERS = 13
MINUTES_PER_MONTH = 31 * 24 * 60

OUTPUT_STATES_REGISTER = 293
# The logger's clock: 5 March 2020, 10:00:00.
CLOCK = (20, 3, 5, 10, 0, 0)
RECORDING_INTERVAL_MINUTES = 15

HOLDING = "holding"
INPUT = "input"

# Settings that the meter reads back through function 4: writes to them land in the input
# space (start, count).
_INPUT_SETTINGS = [(2050, 22), (2077, 28)]

# Clear codes of command 14 and the register ranges they empty (space, start, count).
_ENERGY_BLOCK = (66, 44)
_HOUR_COUNTER_ITEMS = (9, 10, 20, 21)
_CLEARS = {
    2: [(HOLDING, 238, 44)],                   # maximum demand
    3: [(HOLDING, 130, 108)],                  # maximum and minimum values
    5: [(INPUT, 294, 4)],                      # pulse counters of the digital inputs
    7: [(INPUT, RECORD_COUNT_REGISTER, 1)],    # logger memory
}


def write_space(address):
    for first, count in _INPUT_SETTINGS:
        if first <= address < first + count:
            return INPUT
    return HOLDING


def _words_of_float(value):
    high, low = struct.unpack(">HH", struct.pack(">f", value))
    return [high, low]


def _words_of_int32(value):
    high, low = struct.unpack(">HH", struct.pack(">i", value))
    return [high, low]


def _words_of_uint32(value):
    return [(value >> 16) & 0xFFFF, value & 0xFFFF]


def _word_of_int16(value):
    return value & 0xFFFF


def _bytes_word(high, low):
    return ((high & 0xFF) << 8) | (low & 0xFF)


def _text_words(text):
    data = text.encode("ascii")
    assert len(data) % 2 == 0
    return [_bytes_word(data[i], data[i + 1]) for i in range(0, len(data), 2)]


def _put(store, first, words):
    for i, word in enumerate(words):
        store[first + i] = word & 0xFFFF


def _put_floats(store, first, values):
    for i, value in enumerate(values):
        _put(store, first + 2 * i, _words_of_float(value))


def _instantaneous():
    """V1..IMEDIA: phase voltages near 230 V, line voltages near 400 V, currents near 12 A,
    powers consistent with them and with power factors near 0.93 (inductive)."""
    phase_v = [230.1, 229.4, 231.2]
    currents = [12.4, 11.8, 12.9]
    angles = [math.radians(a) for a in (21.0, 23.5, 19.8)]
    line_v = [398.6, 399.8, 400.9]
    p = [v * i * math.cos(a) for v, i, a in zip(phase_v, currents, angles)]
    q = [v * i * math.sin(a) for v, i, a in zip(phase_v, currents, angles)]
    s = [v * i for v, i in zip(phase_v, currents)]
    pf = [math.cos(a) for a in angles]
    p_total, q_total, s_total = sum(p), sum(q), sum(s)
    neutral = 0.9
    return (phase_v + line_v + currents + [neutral]
            + p + [p_total] + q + [q_total] + s + [s_total]
            + pf + [p_total / s_total]
            + [49.98, sum(phase_v) / 3, sum(line_v) / 3, sum(currents) / 3])


def _energy_group(base, hours, seconds):
    """Nine energy counters (kWh, kvarh, kVAh) followed by two running times in seconds."""
    counters = [base, base * 0.41, base * 1.07, base * 0.02, base * 0.003,
                base * 0.35, base * 0.06, base * 1.12, base * 0.9]
    return counters, [hours * 3600 + seconds, hours * 3600 // 2 + 45]


def _build_virtual_energies(store):
    # The virtual meter's four energies, input registers 66-73: not the energy counters
    # that the holding registers of the same numbers hold.
    _put_floats(store, 66, [1523.4, 612.75, -48.5, 1630.2])


def _build_energies(store):
    first = _ENERGY_BLOCK[0]
    # The four running times differ in their hours and in their minutes (25.5, 30.75, 38.5,
    # 0.75), so a counter shown in another's controls is seen.
    for group, (base, hours, seconds) in enumerate([(48213.5, 8123, 1530), (1210.25, 196, 2310)]):
        counters, times = _energy_group(base, hours, seconds)
        address = first + group * 22
        _put_floats(store, address, counters)
        _put(store, address + 18, _words_of_int32(times[0]))
        _put(store, address + 20, _words_of_int32(times[1]))


def _build_tariffs(store):
    # Two groups: a total followed by tariffs 1 to 4.
    values = []
    for total, shares in [(48213.5, (0.32, 0.41, 0.18, 0.09)), (19767.5, (0.3, 0.4, 0.2, 0.1))]:
        values += [total] + [total * share for share in shares]
    _put_floats(store, 110, values)


def _build_max_min(store, instant):
    # 54 values: the maximum and the minimum of each of the first 27 readings.
    values = []
    for value in instant[:27]:
        values += [value * 1.06, value * 0.94]
    _put_floats(store, 130, values)


def _build_max_demand(store):
    # Three groups of six (items 0-5, 8-13, 16-21); items 6, 7, 14, 15 are not used and hold
    # values of their own, so a panel that showed them would be seen to.
    groups = [[8.9, 3.4, 9.6, 12.8, 13.1, 12.5], [8.1, 3.0, 8.7, 11.9, 12.2, 11.6],
              [7.6, 2.8, 8.3, 11.2, 11.5, 11.0]]
    values = groups[0] + [0.7, 0.6] + groups[1] + [0.5, 0.4] + groups[2]
    assert len(set(values)) == len(values)
    _put_floats(store, 238, values)


def _build_quality(store):
    # Signed tenths and thousandths as the quality panel scales them; one item below zero.
    # Item 10 is not shown by the panel.
    values = [12, 9, 15, -3, 4, 6, 231, 229, 232, 230, 77, 1012, 987, 1003, 18]
    _put(store, 512, [_word_of_int16(v) for v in values])


def _build_distortion(store):
    # THD of V1..V3 and IL1..IL3 in hundredths of a percent, then four groups of three.
    # One value above 32767: the registers are unsigned.
    values = [230, 245, 210, 850, 920, 780,
              180, 190, 170, 610, 650, 590, 120, 130, 110, 420, 41250, 400]
    _put(store, 528, values)


def _build_spectrum(store):
    # Six rows of 30 harmonics (voltages V1..V3, currents IL1..IL3) in hundredths of a
    # percent of the fundamental: odd harmonics fall off with their order, even ones are
    # small; every value of a row differs from the others and from the other rows'.
    for row in range(6):
        current = row >= 3
        words = []
        for order in range(1, 31):
            if order == 1:
                level = 10000 - row
            elif order % 2 == 1:
                level = (12000 if current else 4000) // order + row
            else:
                level = 20 + order + 40 * row
            words.append(level)
        assert len(set(words)) == len(words)
        _put(store, 546 + 30 * row, words)


def _build_costs_and_emissions(store):
    _put_floats(store, 336, [round(12.5 + 0.75 * i, 2) for i in range(34)])
    _put_floats(store, 404, [round(3.2 + 0.4 * i, 2) for i in range(34)])


def _build_logger_clock(store):
    year, month, day, hour, minute, second = CLOCK
    _put(store, 288, [_bytes_word(year, month), _bytes_word(day, hour),
                      _bytes_word(minute, second), 0])


def _build_inputs_and_outputs(store, holding):
    store[292] = 0x0001                     # DI1 active, DI2 idle
    store[OUTPUT_STATES_REGISTER] = 0x0002  # DO1 off, DO2 on
    _put(store, 294, _words_of_uint32(152340) + _words_of_uint32(70015))
    holding[2076] = _bytes_word(1, 3)       # DI1 counts pulses, DI2 selects the tariff
    # DO1: watches V1 (code 0) against 253.0 V and 207.0 V (meter units of 0.1 V), 5.0 s.
    _put(store, 2077, [2, 50, 0] + _words_of_int32(2530) + _words_of_int32(2070) + [20, 5])
    # DO2: pulse output of active energy, 1000 Wh per pulse, 0.1 s.
    _put(store, 2086, [3, 1, 0, 0, 1000, 0, 0, 0, 0])


def _build_configuration(store, holding):
    store[PASSWORD_REGISTER] = USER_PASSWORD
    store[2051] = 0
    store[2052] = _bytes_word(1, 0)
    store[2053] = _bytes_word(0, RECORDING_INTERVAL_MINUTES)
    store[2054] = _bytes_word(1, 3)   # identity 1, baud rate code 3
    store[2055] = _bytes_word(0, 0)   # no parity
    store[2056] = store[2057] = 0
    store[2058] = _bytes_word(1, 0)   # wiring: three phases with neutral
    store[2059] = 0
    # Ratio A 200/5 (current transformers), ratio B 1/1 (no voltage transformers).
    _put(store, 2060, _words_of_int32(200) + _words_of_int32(1) + [5, 1])
    _put(store, 2066, [1, 4, 11, 14, 26, 27])  # auxiliary-variable codes
    # Maximum demand: item 0 unused (high bits set); period 15 min, sliding window 1,
    # mode 2.
    _put(holding, 2072, [0xA5A5, 15, 1, 2])


def _build_ethernet(store):
    # The IP address, fourteen one-byte settings, last a 16-bit setting. No two bytes alike
    # and none 0, so a byte shown in or written from another's control is seen.
    octets = [192, 168, 1, 50, 255, 254, 240, 10, 172, 16, 5, 9, 2, 3, 4, 6, 7, 8]
    assert len(set(octets)) == len(octets) and 0 not in octets
    _put(store, 2095, [_bytes_word(octets[i], octets[i + 1]) for i in range(0, 18, 2)])
    store[2104] = 200


def _build_tariff_settings(store):
    # Costs and CO2 factors in hundredths. The holding registers 2080-2111 share their numbers
    # with the relay and Ethernet blocks of the input space and hold other values.
    _put(store, 2080, [1100 + 7 * i for i in range(25)])
    _put(store, 2105, [1450, 1210, 980, 760, 2100, 1800, 1500])
    _put(store, 2112, [25 + i for i in range(32)])


def _build_events(store):
    # Six events: day, month, year - 2000, hour, minute, event code, then a 16-bit value (one
    # with its high bit set). No two one-byte fields and no two 16-bit fields of the block
    # hold the same value, nor the events-stored count, so a field shown in another's
    # control is seen.
    events = [(28, 2, 19, 8, 15, 31, 2301), (3, 4, 20, 9, 42, 34, 2298),
              (16, 7, 21, 14, 40, 36, 4150), (25, 10, 22, 18, 33, 38, 1296),
              (30, 11, 23, 5, 57, 39, 2315), (12, 1, 24, 13, 26, 43, 40961)]
    stored = 6
    fields = [field for event in events for field in event[:6]] + [stored]
    assert len(set(fields)) == len(fields)
    assert len({event[6] for event in events}) == len(events)
    words = []
    for day, month, year, hour, minute, code, value in events:
        words += [_bytes_word(day, month), _bytes_word(year, hour), _bytes_word(minute, code),
                  value]
    _put(store, 1720, words)
    store[1750] = _bytes_word(stored, 0)   # events stored since the last clear
    store[RECORD_COUNT_REGISTER] = STORED_RECORDS


def _build_versions(store):
    _put(store, 1792, _text_words("ZK1 2.13"))
    _put(store, 1808, _text_words("XK11 v1.04"))


def build_stores():
    """Fresh register spaces with every block filled."""
    holding, inputs = {}, {}
    instant = _instantaneous()
    _put_floats(inputs, 6, instant)
    _build_virtual_energies(inputs)
    _build_energies(holding)
    _build_tariffs(holding)
    _build_max_min(holding, instant)
    _build_max_demand(holding)
    _build_logger_clock(inputs)
    _build_inputs_and_outputs(inputs, holding)
    _build_costs_and_emissions(holding)
    _put(holding, 496, [0, 0, 0])       # clock write registers
    _build_quality(holding)
    _build_distortion(inputs)
    _build_spectrum(holding)
    _build_events(inputs)
    _build_versions(inputs)
    _put(inputs, 2048, [0x0001, 0x0800])  # connected modules: XK1 and XK11
    _build_configuration(inputs, holding)
    _build_ethernet(inputs)
    _build_tariff_settings(holding)
    return {HOLDING: holding, INPUT: inputs}


def apply_clear(stores, code):
    """Clears what command 14's code names. The server checks the password first. Codes the
    meter does not know clear nothing."""
    first, count = _ENERGY_BLOCK
    if code in (1, 6):
        for item in range(22):
            hours = item in _HOUR_COUNTER_ITEMS
            if hours == (code == 6):
                _put(stores[HOLDING], first + 2 * item, [0, 0])
        return
    for space, start, length in _CLEARS.get(code, []):
        _put(stores[space], start, [0] * length)


def _timestamp_words(year, month, day, hour, minute, second):
    return [_bytes_word(year, month), _bytes_word(day, hour), _bytes_word(minute, second)]


def _historic_record(record_number):
    """Record n was stored n intervals before the logger's clock. Every value differs from
    record to record and from column to column; some use the high bit of their 16 bits, and
    the 32-bit counters hold negative values and values past single precision."""
    n = record_number
    minutes = (CLOCK[3] * 60 + CLOCK[4]) - RECORDING_INTERVAL_MINUTES * (STORED_RECORDS - n)
    day = CLOCK[2] + minutes // (24 * 60)
    minutes %= 24 * 60
    words = _timestamp_words(CLOCK[0], CLOCK[1], day, minutes // 60, minutes % 60, n % 60)
    words += [3050 + n, 2950 + 2 * n, 3200 - n, 3100 + 3 * n, 3000 + 5 * n, 40000 + 7 * n]
    words += [23010 + n, 22940 + 2 * n, 23120 + 3 * n]                   # voltages
    words += [280 + n, 265 + 2 * n, 50000 + 3 * n]                       # powers
    words += [9300 + n, 9170 + 2 * n, 9400 + 3 * n, 4998 + 4 * n, 230 + 5 * n, 850 + 6 * n,
              33000 + 7 * n]                                             # PF, FR, THD
    for value in (8520 + 10 * n, 16777217 + 3 * n, -120 - 11 * n, 2147483000 + n,
                  -2000000000 - 13 * n):
        words += _words_of_int32(value)
    words += [15 + n, n, 1 + 2 * n, 0xFFFF - n, 0x8000 + n, 1000 + 9 * n]
    assert len(words) == HISTORIC_REGISTERS
    return words


def _load_curve_record(month, index, interval):
    """One interval record: the time stamp, then five singles that change with the month and
    the index; one is negative, one needs the high bits of its exponent."""
    minutes = index * interval
    day = 1 + minutes // (24 * 60)
    minutes %= 24 * 60
    words = _timestamp_words(CLOCK[0], month + 1, day, minutes // 60, minutes % 60, index % 60)
    daily = math.sin(2 * math.pi * (minutes / (24 * 60)))
    values = (7.9 + 2.0 * daily + 0.001 * index, -3.1 - 0.8 * daily - month,
              8.5 + 2.1 * daily + 10 * month, 0.93 - 0.0001 * index, 1.5e7 + 3 * index + month)
    for value in values:
        words += _words_of_float(round(value, 3))
    assert len(words) == LOAD_CURVE_REGISTERS
    return words


def file_record(stores, file_number, record_number, length, mode):
    """One record of function 20. Historic records are addressed by number and cut or padded
    to the requested length; the load curve puts the month in the record field and the
    record's index within the month in the length field, and always serves 13 registers."""
    store = stores[INPUT]
    if file_number != LOGGER_FILE:
        return None
    if mode == "historic":
        if record_number >= store.get(RECORD_COUNT_REGISTER, 0) or length < 1:
            return None
        words = _historic_record(record_number)
        return (words + [0] * length)[:length]
    if mode == "load_curve":
        interval = store.get(2053, RECORDING_INTERVAL_MINUTES) & 0xFF
        if not 0 <= record_number <= 11 or interval == 0 or length >= MINUTES_PER_MONTH // interval:
            return None
        if store.get(RECORD_COUNT_REGISTER, 0) == 0:
            return None
        return _load_curve_record(record_number, length, interval)
    raise ValueError(f"unknown file record mode {mode!r}")


def on_coil_write(stores, coil, on):
    """Coil 0 drives DO1 (bit 0 of input register 293), coil 1 DO2 (bit 1)."""
    store = stores[INPUT]
    if coil not in (0, 1):
        return
    bit = 1 << coil
    states = store.get(OUTPUT_STATES_REGISTER, 0)
    store[OUTPUT_STATES_REGISTER] = (states | bit) if on else (states & ~bit & 0xFFFF)
