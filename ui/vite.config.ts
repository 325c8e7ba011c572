import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { readFileSync } from 'node:fs';

const raiz = fileURLToPath(new URL('..', import.meta.url));
const version = readFileSync(new URL('../VERSION', import.meta.url), 'utf8').trim();

export default defineConfig({
  // Relative asset paths: the same build is served by the desktop host and by the service.
  base: './',
  plugins: [react(), tailwindcss()],
  define: { __VERSION_PROGRAMA__: JSON.stringify(version) },
  resolve: {
    alias: { '@nucleo': `${raiz}build/nucleo/nucleo.mjs` },
  },
  server: { fs: { allow: [raiz] } },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 2000,
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/pruebas/preparar.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
