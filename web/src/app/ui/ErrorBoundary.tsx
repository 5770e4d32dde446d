import { Component, type ErrorInfo, type ReactNode } from 'react';
import { ErrorDialog } from './ErrorDialog';
import { FullPageError } from './FullPageError';

export interface ErrorBoundaryProps {
  children?: ReactNode;
  /** Called with the error and its details once the boundary has caught it. */
  onError?: (error: Error, errorInfo: ErrorInfo) => void;
  /** A view shown instead of the error dialog or page. */
  fallback?: ReactNode;
  /** True (default): show the error dialog; false: the full-page error view. */
  showModal?: boolean;
  /** When any entry differs from the previous list, the boundary starts afresh. */
  resetKeys?: unknown[];
  /** Start afresh whenever the options change. */
  resetOnPropsChange?: boolean;
}

interface ErrorBoundaryState {
  hasError: boolean;
  error: Error | null;
  errorInfo: ErrorInfo | null;
  errorId: string;
}

const CLEAN: ErrorBoundaryState = { hasError: false, error: null, errorInfo: null, errorId: '' };

/** A new error identity: "error_", the time in milliseconds, "_" and up to 9 base-36 characters. */
export function newErrorId(): string {
  return `error_${Date.now()}_${Math.random().toString(36).slice(2, 11)}`;
}

function keysChanged(previous: unknown[] = [], next: unknown[] = []): boolean {
  return previous.length !== next.length || previous.some((key, index) => !Object.is(key, next[index]));
}

/** True when an option other than the view itself and the error callback changed. */
function optionsChanged(previous: ErrorBoundaryProps, next: ErrorBoundaryProps): boolean {
  const { fallback, showModal, resetKeys } = next;
  return (
    previous.fallback !== fallback || previous.showModal !== showModal || keysChanged(previous.resetKeys, resetKeys)
  );
}

/**
 * Contains a failure while building the view below it: logs it with its details, tells
 * `onError`, and shows the fallback, the error dialog or the full-page error view until reset.
 */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = CLEAN;

  static getDerivedStateFromError(error: Error): Partial<ErrorBoundaryState> {
    return { hasError: true, error, errorId: newErrorId() };
  }

  componentDidCatch(error: Error, errorInfo: ErrorInfo): void {
    this.setState({ errorInfo });
    console.error('ErrorBoundary caught an error:', error, errorInfo);
    this.props.onError?.(error, errorInfo);
    console.group('🚨 Error Boundary Caught Error');
    console.error('Error:', error);
    console.error('Error Info:', errorInfo);
    console.error('Error Details:', {
      message: error.message,
      stack: error.stack,
      componentStack: errorInfo.componentStack,
      errorId: this.state.errorId,
      timestamp: new Date().toISOString(),
      userAgent: navigator.userAgent,
      url: window.location.href,
    });
    console.groupEnd();
  }

  componentDidUpdate(previous: ErrorBoundaryProps): void {
    if (!this.state.hasError) return;
    const { resetKeys, resetOnPropsChange } = this.props;
    if (resetKeys && keysChanged(previous.resetKeys, resetKeys)) {
      this.resetErrorBoundary();
      return;
    }
    if (resetOnPropsChange && optionsChanged(previous, this.props)) this.resetErrorBoundary();
  }

  /** Builds the view again. */
  resetErrorBoundary = (): void => {
    this.setState(CLEAN);
  };

  /** The retry button's action: the same reset. */
  handleRetry = (): void => this.resetErrorBoundary();

  /** Reloads the page. */
  handleReload = (): void => window.location.reload();

  render(): ReactNode {
    const { hasError, error, errorId } = this.state;
    if (!hasError) return this.props.children;
    if (this.props.fallback !== undefined) return this.props.fallback;
    if (this.props.showModal === false) {
      return <FullPageError onRetry={this.handleRetry} onReload={this.handleReload} />;
    }
    return <ErrorDialog error={error} errorId={errorId} onRetry={this.handleRetry} onReload={this.handleReload} />;
  }
}
