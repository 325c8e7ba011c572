# The two commands: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash
export NODE_PATH := /usr/share/nodejs
NATIVO := build/nativo
WASM := build/wasm
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build nativo nucleo servicio interfaz test run bench clean windows

all: build

deps:
	@bash scripts/instalar-dependencias.sh

build: deps
	@$(MAKE) --no-print-directory nucleo servicio interfaz nativo

# The native parts: the core library and tests, and (once present) the service and the host.
nativo:
	@cmake -S . -B $(NATIVO) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(NATIVO) -j $(JOBS)

# The service program alone, before the interface: the interface's typed procedure client is
# generated from its registry (tandara-nube --procedimientos).
servicio:
	@cmake -S . -B $(NATIVO) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(NATIVO) -j $(JOBS) --target tandara-nube

# The rules module for the interface: build/nucleo/nucleo.mjs.
nucleo:
	@[ -f $(WASM)/build.ninja ] || emcmake cmake -S core -B $(WASM) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WASM) -j $(JOBS)

# The interface's build output, ui/dist (the host embeds it).
interfaz: nucleo servicio
	@if [ -f ui/package.json ]; then cd ui && npm run --silent build; fi

# The Windows package (cross-built with mingw-w64): build/tandara-morvik-windows-VERSION.zip.
windows: deps interfaz
	@JOBS=$(JOBS) bash scripts/windows/paquete.sh

test: build
	@bash scripts/probar.sh

run: build
	@bash scripts/ejecutar.sh

bench: build
	@bash scripts/bancos.sh

clean:
	rm -rf build ui/dist
