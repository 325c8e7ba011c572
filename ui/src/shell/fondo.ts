// Moved to common/fondo.ts: modules register their background pieces without reaching the
// shell; this path stays for the code that imports it from here.
export * from '../common/fondo';
