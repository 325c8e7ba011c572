// Moved to common/logo.tsx (the settings screen shows it too); this path stays for the shell.
export * from '../common/logo';
