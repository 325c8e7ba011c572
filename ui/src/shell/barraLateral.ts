// Moved to common/barraLateral.ts (modules read the narrow-window hook); this path stays for
// the shell.
export * from '../common/barraLateral';
