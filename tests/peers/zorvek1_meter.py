#!/usr/bin/python3
"""A simulated Zorvek1 meter for tests, benchmarks and a first run without a meter.

It serves the two register spaces built by zorvek1_register_map.py, holding registers to
function 3 and input registers to function 4, with Modbus functions 6, 16 (write
registers), 1, 5 (coils), the maker's function 14 (clears, checked against the user
password) and function 20 (file records), on any of:

    --rtu-pty             Modbus RTU on a new pseudo-terminal; prints "RTU <device>"
    --tcp PORT            Modbus TCP with the 6-byte header; prints "TCP <port>"
    --rtu-tcp PORT        RTU frames over TCP; prints "RTUTCP <port>"

--model zorvek3 serves the Zorvek3's map (zorvek3_register_map.py) instead.

Function 20 serves the historic records (--file-mode historic, the default), the load curve
(load_curve), or either (auto): both are records of file 4 whose requests differ only in
what their fields mean, so in auto the meter serves the kind that the program's last
logger read asks for: the basic configuration (2050-2071), which the historic download
reads first, selects the historic records; the logger clock (288-291), which the load-curve
download reads first, selects the load curve.

--live-jitter makes the live readings (input registers 6-65) and the distortion values
(528-545) wander a little around the map's values every second, as a real network's do,
so an operator sees the panels refresh. Tests leave it off: they compare fixed values.

A port of 0 takes a free one. After the listeners it prints "READY". Written by hand, not
on a Modbus library, so that every fault can be produced exactly:

    none                  answer normally
    silence               never answer
    crc                   answer with a wrong CRC-16 (RTU frames)
    exception [code]      answer with an exception (code 4 unless given)
    split [seconds]       send the reply in two pieces, 0.05 s apart unless given
    late [seconds]        answer after a delay (1.0 s unless given)
    close                 close the connection instead of answering (TCP; silence on RTU)
    garbage               answer with bytes that are no Modbus frame
    wrong-tid             Modbus TCP: first a reply with another transaction identifier and
                          other data, as a late reply to an earlier request would be, then
                          the right one
    duplicate             answer, then send the same reply again 0.05 s later
    foreign [address]     answer as another meter would: from that address (the meter's own
                          plus one unless given), the unit identifier on Modbus TCP
    echo first|count|value  confirm a write (functions 5, 6, 16) with an echo naming another
                          first register or coil, another count, or the other coil state;
                          the write itself is carried out

A request answered with an exception is not carried out. A fault is set with
--fault NAME[:ARG] at start, or at run time by a line on standard input,
"fault NAME [ARG] [COUNT] [AFTER]": after AFTER more normal answers (none unless given),
COUNT requests get the fault, then answers are normal again (no COUNT: until the next fault
line); ARG "-" stands for none. Other lines: "set [input|holding] REG VALUE",
"get [input|holding] REG" (without a space: where a write of function 16 would land),
"filemode historic|load_curve|auto", "requests" (requests received so far), "transactions"
(the Modbus TCP transaction identifiers received, in order), "functions"
(requests answered so far by function, "FUNCTIONS 3=2 16=5"), "writes" (the writes of
functions 5, 6 and 16 in order, "WRITES 16@2052x2 5@0x1"; the count of function 5 is the
value sent, 1 on), "forget" (empties these lists), "clears" (the codes of the command-14
clears carried out, oldest first), "ping", "quit".
Each line is answered by one line on standard output.

    /usr/bin/python3 tests/peers/zorvek1_meter.py --tcp 5020 --rtu-tcp 5021
"""

import argparse
import importlib
import os
import random
import socket
import struct
import sys
import threading
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zorvek1_register_map as register_map  # noqa: E402

GARBAGE = b"\x7e\x21" * 8

# Input-register reads (first, count) that come before a logger download, and the records
# that download fetches next.
LOGGER_READS = {(2050, 22): "historic", (288, 4): "load_curve"}

# The wandering of --live-jitter: float readings (first register, count) and unsigned
# 16-bit values, and how far each strays from the map's value (a fraction of it).
JITTER_FLOATS = (6, 30)
JITTER_WORDS = (528, 18)
JITTER_SPREAD = 0.004


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def with_crc(pdu):
    return pdu + struct.pack("<H", crc16(pdu))


class ModbusException(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


class Meter:
    """The register store and the Modbus functions; frames are the transports' affair."""

    def __init__(self, unit, strict, file_mode):
        self.unit = unit
        self.strict = strict
        self.file_mode = file_mode
        self.logger_read = "historic"  # the kind of records the last logger read asks for
        self.stores = register_map.build_stores()
        self.coils = {}
        self.lock = threading.Lock()
        self.fault = ("none", None)
        self.fault_count = None
        self.fault_after = 0
        self.requests = 0
        self.by_function = {}
        self.writes = []
        self.transactions = []  # Modbus TCP transaction identifiers, as received
        self.clears = []

    # ---- faults -------------------------------------------------------------------
    def set_fault(self, name, arg=None, count=None, after=0):
        with self.lock:
            self.fault = (name, arg)
            self.fault_count = count
            self.fault_after = after

    def take_fault(self):
        with self.lock:
            self.requests += 1
            if self.fault_after > 0:
                self.fault_after -= 1
                return ("none", None)
            fault = self.fault
            if self.fault_count is not None:
                self.fault_count -= 1
                if self.fault_count <= 0:
                    self.fault = ("none", None)
                    self.fault_count = None
            return fault

    # ---- functions ----------------------------------------------------------------
    def answer(self, pdu):
        """The reply PDU (function and data) to a request PDU, exceptions included."""
        function = pdu[0]
        try:
            with self.lock:
                self._note(pdu)
                handler = self.HANDLERS.get(function)
                if handler is None:
                    raise ModbusException(1)
                return bytes([function]) + handler(self, pdu[1:])
        except ModbusException as e:
            return bytes([function | 0x80, e.code])
        except (struct.error, IndexError):
            return bytes([function | 0x80, 3])

    def reply_pdu(self, pdu, fault):
        """The reply to a request under a fault. A request refused with an exception is
        noted but not carried out, as a meter that refuses a write does not take it."""
        if fault[0] == "exception":
            with self.lock:
                self._note(pdu)
            return bytes([pdu[0] | 0x80, int(arg_or(fault[1], 4))])
        return self.answer(pdu)

    def disguise(self, address, pdu, fault):
        """The address and reply PDU as sent under the "foreign" and "echo" faults."""
        name, arg = fault
        if name == "foreign":
            return int(arg_or(arg, self.unit + 1)) & 0xFF, pdu
        if name == "echo" and len(pdu) == 5 and pdu[0] in (5, 6, 16):
            function, first, field = struct.unpack(">BHH", pdu)
            if arg_or(arg, "first") == "first":
                first = (first + 1) & 0xFFFF
            elif function == 5:
                field = 0 if field == 0xFF00 else 0xFF00
            else:
                field = (field + 1) & 0xFFFF
            return address, struct.pack(">BHH", function, first, field)
        return address, pdu

    def _note(self, pdu):
        function = pdu[0]
        self.by_function[function] = self.by_function.get(function, 0) + 1
        if function in (5, 6, 16) and len(pdu) >= 5:
            address, field = struct.unpack(">HH", pdu[1:5])
            if function == 5:
                field = 1 if field == 0xFF00 else 0
            elif function == 6:
                field = 1
            self.writes.append(f"{function}@{address}x{field}")

    def _register(self, space, address):
        store = self.stores[space]
        if address not in store:
            if self.strict:
                raise ModbusException(2)
            return 0
        return store[address]

    def _read_registers(self, data, space):
        first, count = struct.unpack(">HH", data[:4])
        if not 1 <= count <= 125:
            raise ModbusException(3)
        if first + count > 0x10000:
            raise ModbusException(2)
        if space == register_map.INPUT:
            self.logger_read = LOGGER_READS.get((first, count), self.logger_read)
        words = [self._register(space, first + i) for i in range(count)]
        return bytes([2 * count]) + struct.pack(f">{count}H", *words)

    def read_holding_registers(self, data):
        return self._read_registers(data, register_map.HOLDING)

    def read_input_registers(self, data):
        return self._read_registers(data, register_map.INPUT)

    def _write(self, address, value):
        self.stores[register_map.write_space(address)][address] = value

    def write_register(self, data):
        address, value = struct.unpack(">HH", data[:4])
        self._write(address, value)
        return data[:4]

    def write_registers(self, data):
        first, count, byte_count = struct.unpack(">HHB", data[:5])
        if not 1 <= count <= 123 or byte_count != 2 * count or len(data) < 5 + byte_count:
            raise ModbusException(3)
        if first + count > 0x10000:
            raise ModbusException(2)
        for i, value in enumerate(struct.unpack(f">{count}H", data[5:5 + byte_count])):
            self._write(first + i, value)
        return data[:4]

    def read_coils(self, data):
        first, count = struct.unpack(">HH", data[:4])
        if not 1 <= count <= 2000:
            raise ModbusException(3)
        bits = bytearray((count + 7) // 8)
        for i in range(count):
            if self.coils.get(first + i):
                bits[i // 8] |= 1 << (i % 8)
        return bytes([len(bits)]) + bytes(bits)

    def write_coil(self, data):
        coil, value = struct.unpack(">HH", data[:4])
        if value not in (0x0000, 0xFF00):
            raise ModbusException(3)
        self.coils[coil] = value == 0xFF00
        register_map.on_coil_write(self.stores, coil, value == 0xFF00)
        return data[:4]

    def maker_command(self, data):
        # 0xAA 0xCC, password high and low, clear code, 0xFF: answered by its echo.
        if len(data) < 6 or data[0] != 0xAA or data[1] != 0xCC or data[5] != 0xFF:
            raise ModbusException(1)
        password = (data[2] << 8) | data[3]
        stored = self.stores[register_map.INPUT].get(register_map.PASSWORD_REGISTER, 0)
        if password != stored:
            raise ModbusException(3)
        register_map.apply_clear(self.stores, data[4])
        self.clears.append(data[4])
        return data[:6]

    def read_file_record(self, data):
        byte_count = data[0]
        if byte_count != 7 or data[1] != 6:
            raise ModbusException(3)
        file_number, record, length = struct.unpack(">HHH", data[2:8])
        mode = self.logger_read if self.file_mode == "auto" else self.file_mode
        words = register_map.file_record(self.stores, file_number, record, length, mode)
        if words is None:
            raise ModbusException(2)
        body = struct.pack(f">{len(words)}H", *words)
        if len(body) + 2 > 250:
            raise ModbusException(3)
        return bytes([len(body) + 2, len(body) + 1, 6]) + body

    HANDLERS = {
        1: read_coils,
        3: read_holding_registers,
        4: read_input_registers,
        5: write_coil,
        6: write_register,
        14: maker_command,
        16: write_registers,
        20: read_file_record,
    }

    def addressed(self, unit):
        return unit == self.unit


def rtu_request_length(buffer):
    """The length of the RTU request starting at buffer[0], or None while unknown."""
    if len(buffer) < 2:
        return None
    function = buffer[1]
    if function in (1, 2, 3, 4, 5, 6):
        return 8
    if function == 14:
        return 10
    if function in (15, 16):
        return 9 + buffer[6] if len(buffer) >= 7 else None
    if function in (20, 21):
        return 5 + buffer[2] if len(buffer) >= 3 else None
    return 0  # no request this meter knows: the transports drop the bytes


class Reply:
    """Sends a reply frame with the fault applied; returns False when the link must close."""

    def __init__(self, send, can_close):
        self.send = send
        self.can_close = can_close

    def __call__(self, frame, fault, rtu):
        name, arg = fault
        if name == "silence":
            return True
        if name == "close":
            return not self.can_close
        if name == "late":
            time.sleep(float(arg) if arg is not None else 1.0)
        if name == "crc" and rtu:
            frame = frame[:-2] + bytes([frame[-2] ^ 0xFF, frame[-1]])
        if name == "garbage":
            frame = GARBAGE
        if name == "split":
            half = max(1, len(frame) // 2)
            self.send(frame[:half])
            time.sleep(float(arg) if arg is not None else 0.05)
            self.send(frame[half:])
            return True
        self.send(frame)
        if name == "duplicate":
            time.sleep(0.05)
            self.send(frame)
        return True


def serve_rtu_stream(meter, read, send, can_close):
    """RTU frames on a byte stream (a pseudo-terminal or a TCP connection)."""
    reply = Reply(send, can_close)
    buffer = b""
    while True:
        chunk = read()
        if chunk is None:
            continue  # a quiet moment on the line
        if chunk == b"":
            return
        buffer += chunk
        while buffer:
            length = rtu_request_length(buffer)
            if length is None or len(buffer) < length:
                break
            if length == 0 or crc16(buffer[:length]) != 0:
                buffer = b""  # bytes that are no request: resynchronise on the next one
                break
            request, buffer = buffer[:length], buffer[length:]
            if not meter.addressed(request[0]):
                continue
            fault = meter.take_fault()
            pdu = meter.reply_pdu(request[1:-2], fault)
            address, pdu = meter.disguise(request[0], pdu, fault)
            if not reply(with_crc(bytes([address]) + pdu), fault, True):
                return


def arg_or(arg, default):
    return default if arg is None else arg


def serve_mbap(meter, connection):
    reply = Reply(connection.sendall, True)

    def read_exactly(n):
        data = b""
        while len(data) < n:
            chunk = connection.recv(n - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    while True:
        header = read_exactly(6)
        if header is None:
            return
        transaction, protocol, length = struct.unpack(">HHH", header)
        with meter.lock:
            meter.transactions.append(transaction)
        if length < 2 or length > 254:
            return  # no Modbus TCP peer: stop talking to it
        body = read_exactly(length)
        if body is None:
            return
        if protocol != 0 or not (meter.addressed(body[0]) or body[0] == 0xFF):
            continue
        fault = meter.take_fault()
        pdu = meter.reply_pdu(body[1:], fault)
        unit, pdu = meter.disguise(body[0], pdu, fault)
        frame = struct.pack(">HHH", transaction, 0, len(pdu) + 1) + bytes([unit]) + pdu
        if fault[0] == "wrong-tid":
            other = bytes(b ^ 0xFF for b in pdu[2:])
            connection.sendall(struct.pack(">HHH", (transaction + 1) & 0xFFFF, 0, len(pdu) + 1) +
                               body[:1] + pdu[:2] + other)
        if not reply(frame, fault, False):
            return


def listen(host, port, serve):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((host, port))
    server.listen(8)

    def accept_loop():
        while True:
            connection, _ = server.accept()
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=run_connection, args=(connection,), daemon=True).start()

    def run_connection(connection):
        try:
            serve(connection)
        except OSError:
            pass
        finally:
            connection.close()

    threading.Thread(target=accept_loop, daemon=True).start()
    return server.getsockname()[1]


def rtu_over_tcp(meter):
    def serve(connection):
        def read():
            return connection.recv(512)

        serve_rtu_stream(meter, read, connection.sendall, True)

    return serve


def open_pty(meter):
    master, slave = os.openpty()
    # The slave stays open here too, so the line never hangs up while the program under
    # test closes and reopens its end.
    tty.setraw(slave)
    path = os.ttyname(slave)

    def read():
        import select
        ready, _, _ = select.select([master], [], [], 0.5)
        if not ready:
            return None
        try:
            return os.read(master, 512)
        except OSError:
            return None

    def send(data):
        os.write(master, data)

    threading.Thread(target=serve_rtu_stream, args=(meter, read, send, False),
                     daemon=True).start()
    return path, (master, slave)


def wander(meter, seconds=1.0):
    """Moves the live values a little around the map's values, once every `seconds`."""
    store = meter.stores[register_map.INPUT]
    first, count = JITTER_FLOATS
    floats = [struct.unpack(">f", struct.pack(">HH", store.get(first + 2 * i, 0),
                                              store.get(first + 2 * i + 1, 0)))[0]
              for i in range(count)]
    word_first, word_count = JITTER_WORDS
    words = [store.get(word_first + i, 0) for i in range(word_count)]
    while True:
        time.sleep(seconds)
        with meter.lock:
            for i, value in enumerate(floats):
                moved = value * (1 + random.uniform(-JITTER_SPREAD, JITTER_SPREAD))
                high, low = struct.unpack(">HH", struct.pack(">f", moved))
                store[first + 2 * i], store[first + 2 * i + 1] = high, low
            for i, value in enumerate(words):
                moved = round(value * (1 + random.uniform(-JITTER_SPREAD, JITTER_SPREAD)))
                store[word_first + i] = max(0, min(0xFFFF, moved))


def parse_fault(text):
    name, _, arg = text.partition(":")
    return name, (arg or None)


def addressed_space(words):
    """The register space a "set" or "get" line names, and the line without the name."""
    if len(words) > 1 and words[1] in (register_map.HOLDING, register_map.INPUT):
        return words[1], [words[0]] + words[2:]
    return register_map.write_space(int(words[1])), words


def control_loop(meter):
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        command = words[0]
        try:
            if command == "fault":
                name = words[1]
                arg = words[2] if len(words) > 2 and words[2] != "-" else None
                count = int(words[3]) if len(words) > 3 and words[3] != "-" else None
                after = int(words[4]) if len(words) > 4 else 0
                meter.set_fault(name, arg, count, after)
                answer = "OK"
            elif command == "set":
                space, words = addressed_space(words)
                with meter.lock:
                    meter.stores[space][int(words[1])] = int(words[2]) & 0xFFFF
                answer = "OK"
            elif command == "get":
                space, words = addressed_space(words)
                with meter.lock:
                    answer = f"VALUE {meter.stores[space].get(int(words[1]), 0)}"
            elif command == "filemode":
                meter.file_mode = words[1]
                answer = "OK"
            elif command == "requests":
                with meter.lock:
                    answer = f"REQUESTS {meter.requests}"
            elif command == "functions":
                with meter.lock:
                    counts = " ".join(f"{f}={n}" for f, n in sorted(meter.by_function.items()))
                answer = f"FUNCTIONS {counts}".rstrip()
            elif command == "writes":
                with meter.lock:
                    answer = " ".join(["WRITES"] + meter.writes)
            elif command == "transactions":
                with meter.lock:
                    answer = " ".join(["TRANSACTIONS"] + [str(t) for t in meter.transactions])
            elif command == "forget":
                with meter.lock:
                    meter.by_function.clear()
                    meter.writes.clear()
                    meter.transactions.clear()
                answer = "OK"
            elif command == "clears":
                with meter.lock:
                    answer = " ".join(["CLEARS"] + [str(code) for code in meter.clears])
            elif command == "ping":
                answer = "PONG"
            elif command == "quit":
                print("BYE", flush=True)
                return
            else:
                answer = f"ERROR unknown command {command}"
        except (IndexError, ValueError) as e:
            answer = f"ERROR {e}"
        print(answer, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rtu-pty", action="store_true")
    parser.add_argument("--tcp", type=int, metavar="PORT")
    parser.add_argument("--rtu-tcp", type=int, metavar="PORT")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--unit", type=int, default=1, help="Modbus address (default 1)")
    parser.add_argument("--strict-map", action="store_true",
                        help="exception 2 for registers the map does not hold")
    parser.add_argument("--file-mode", default="historic",
                        choices=["historic", "load_curve", "auto"])
    parser.add_argument("--live-jitter", action="store_true",
                        help="live readings wander a little every second")
    parser.add_argument("--fault", default="none", metavar="NAME[:ARG]")
    parser.add_argument("--no-control", action="store_true",
                        help="ignore standard input; run until killed")
    parser.add_argument("--model", default="zorvek1", choices=["zorvek1", "zorvek3"])
    args = parser.parse_args()
    global register_map
    register_map = importlib.import_module(f"{args.model}_register_map")

    meter = Meter(args.unit, args.strict_map, args.file_mode)
    meter.set_fault(*parse_fault(args.fault))
    if args.live_jitter:
        threading.Thread(target=wander, args=(meter,), daemon=True).start()
    keep = []
    if args.rtu_pty:
        path, fds = open_pty(meter)
        keep.append(fds)
        print(f"RTU {path}", flush=True)
    if args.tcp is not None:
        port = listen(args.host, args.tcp, lambda c: serve_mbap(meter, c))
        print(f"TCP {port}", flush=True)
    if args.rtu_tcp is not None:
        port = listen(args.host, args.rtu_tcp, rtu_over_tcp(meter))
        print(f"RTUTCP {port}", flush=True)
    print("READY", flush=True)
    if args.no_control:
        while True:
            time.sleep(3600)
    control_loop(meter)


if __name__ == "__main__":
    main()
